/*
 * Turns scene errors into text: a fixed label for the kind, and a one-line message that gives the
 * place first. The two are separate, so ToString does not mention the kind.
 */
#include "platform/scene/SceneError.h"

namespace th {

std::string_view SceneErrorKindName(SceneErrorKind kind) {
    switch (kind) {
        case SceneErrorKind::Parse:
            return "parse error";
        case SceneErrorKind::Format:
            return "format error";
        case SceneErrorKind::UnknownComponent:
            return "unknown component type";
        case SceneErrorKind::UnknownField:
            return "unknown field";
        case SceneErrorKind::WrongType:
            return "wrong value type";
        case SceneErrorKind::DanglingReference:
            return "dangling reference";
        case SceneErrorKind::DuplicateId:
            return "duplicate id";
        case SceneErrorKind::CyclicPrefab:
            return "cyclic prefab";
        case SceneErrorKind::MissingAsset:
            return "missing asset";
    }
    // Reached only by a value outside the named kinds, since each case returns.
    return "error";
}

// With no object path, an error on "layer" in a.json reads "a.json: layer: <message>"; without a
// file name it starts with "(text)".
std::string SceneError::ToString() const {
    std::string text = file.empty() ? std::string("(text)") : file;
    for (const std::string* part : {&objectPath, &field}) {
        if (part->empty()) continue;
        text += ": ";
        text += *part;
    }
    text += ": ";
    text += message;
    return text;
}

}  // namespace th
