#pragma once

#include <string>
#include <string_view>

namespace th {

// What went wrong in a scene or prefab file.
enum class SceneErrorKind {
    Parse,              // the text is not JSON
    Format,             // the document is not a scene or prefab (no "objects" / "root")
    UnknownComponent,   // a component type nobody registered
    UnknownField,       // a key that no field, object setting or override target answers to
    WrongType,          // a value of the wrong JSON type or out of range
    DanglingReference,  // a reference (or override target) to an id the file does not have
    DuplicateId,        // two objects or components of one file with the same id
    CyclicPrefab,       // a prefab that contains itself
    MissingAsset,       // an asset key (model, material, sprite, font, prefab, ...) that resolves to nothing
};

std::string_view SceneErrorKindName(SceneErrorKind kind);

// One error with its place: the file, the path of object names from the root of what was loaded
// ("Room/Table/Lamp") and the field ("Light.intensity", "layer"); empty parts are left out.
struct SceneError {
    SceneErrorKind kind = SceneErrorKind::Format;
    std::string file;
    std::string objectPath;
    std::string field;
    std::string message;

    // "<file>: <object path>: <field>: <message>"
    std::string ToString() const;
};

}  // namespace th
