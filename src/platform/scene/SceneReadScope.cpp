/*
 * Keeps the current read's id lookup and the first noted error kind in per-thread state.
 * Constructing a scope saves both and starts fresh; destroying it puts the outer read's values
 * back, so nested scopes must end in reverse order.
 */
#include "platform/scene/SceneReadScope.h"

namespace th {

namespace {

struct ReadState {
    const ReferenceLookup* lookup = nullptr;
    std::optional<SceneErrorKind> kind;
};

thread_local ReadState g_read;

}  // namespace

SceneReadScope::SceneReadScope(const ReferenceLookup* lookup)
    : previousLookup_(g_read.lookup), previousKind_(g_read.kind) {
    g_read.lookup = lookup;
    g_read.kind.reset();
}

SceneReadScope::~SceneReadScope() {
    g_read.lookup = previousLookup_;
    g_read.kind = previousKind_;
}

const ReferenceLookup* SceneReadScope::lookup() {
    return g_read.lookup;
}

void SceneReadScope::NoteKind(SceneErrorKind kind) {
    // The first note stays until TakeKind empties the slot; later ones are dropped.
    if (!g_read.kind) g_read.kind = kind;
}

std::optional<SceneErrorKind> SceneReadScope::TakeKind() {
    auto kind = g_read.kind;
    g_read.kind.reset();
    return kind;
}

}  // namespace th
