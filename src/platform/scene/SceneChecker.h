#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/scene/SceneError.h"

namespace th {

// Validates scene and prefab files by building them (with the lifecycle held back, so no component
// wakes) and destroying the result, and prints the object tree a file builds. Files are told apart
// by their top-level key: {"objects": [...]} is a scene, {"root": {...}} a prefab. Prefabs named in the
// files resolve through SceneAssets::resolver(); point it at the checked folder first.
class SceneChecker {
public:
    struct FileReport {
        std::string file;
        bool isScene = false;
        std::size_t objectCount = 0;
        std::vector<SceneError> errors;
        bool ok() const { return errors.empty(); }
    };

    // One file. `assetsRoot` places a prefab file among the prefabs (its key, so a prefab that contains
    // itself is caught at once).
    static FileReport CheckFile(const std::string& path, const std::string& assetsRoot);
    // Every .json file under <assetsRoot>/scenes and <assetsRoot>/prefabs, in path order.
    static std::vector<FileReport> CheckAll(const std::string& assetsRoot);
    // The tree of a file, one object per line, two spaces deeper per level:
    //   Table <prefabs/table> #table1 layer=Funiture [MeshFilter, MeshRenderer, BoxCollider]
    // (prefab key, id, layer when not Default, "inactive", components). With `fields` every component's
    // values follow on their own lines as JSON.
    static std::string Tree(const std::string& path, const std::string& assetsRoot, bool fields,
                            std::vector<SceneError>& errors);

    // The key a prefab file has under the assets root ("<root>/prefabs/UI/Pause.json" -> "UI/Pause").
    static std::string PrefabKeyOf(const std::string& path, const std::string& assetsRoot);
};

}  // namespace th
