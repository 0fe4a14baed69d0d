#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/SceneError.h"

namespace th {

class Component;
class GameObject;

// What a reference in a file stands for: an object, or one component of it.
struct RefTarget {
    GameObject* object = nullptr;
    Component* component = nullptr;
};

// The ids of the file being read, as the loader offers them to the reference traits.
class ReferenceLookup {
public:
    virtual ~ReferenceLookup() = default;
    // An id path: "board", or "table1/lamp" into the prefab instance with id table1. False with a
    // message when nothing has that id.
    virtual bool Find(std::string_view idPath, RefTarget& target, std::string& error) const = 0;
};

// Marks the fields being read as part of a scene or prefab file for its lifetime (per thread): the
// reference traits resolve ids through it, and traits note what kind of error a failure is.
class SceneReadScope {
public:
    explicit SceneReadScope(const ReferenceLookup* lookup);
    ~SceneReadScope();
    SceneReadScope(const SceneReadScope&) = delete;
    SceneReadScope& operator=(const SceneReadScope&) = delete;

    // Null outside a file read.
    static const ReferenceLookup* lookup();

    // A trait about to fail says which kind of error it is (a dangling reference, a missing asset);
    // failures that say nothing are wrong value types.
    static void NoteKind(SceneErrorKind kind);
    static std::optional<SceneErrorKind> TakeKind();

private:
    const ReferenceLookup* previousLookup_;
    std::optional<SceneErrorKind> previousKind_;
};

}  // namespace th
