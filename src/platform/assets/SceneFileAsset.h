#pragma once

#include <string>

#include "platform/serial/Json.h"

namespace th {

// A scene or prefab file of the catalog ("Scene" and "Prefab" types), read when loaded: the scene
// file loader builds its objects when the scene is built or the prefab instantiated, finding what
// the file names through the catalog's asset resolver.
struct SceneFileAsset {
    std::string key;
    // Its path in the assets ("prefabs/UI/PauseUI/PauseUI.json"), for error messages.
    std::string file;
    std::string text;
    Json document;
};

}  // namespace th
