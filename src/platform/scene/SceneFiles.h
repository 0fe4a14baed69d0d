#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SceneManager.h"
#include "platform/scene/SceneError.h"

namespace th {

// Scenes as files for the scene manager. A scene key names its file through the asset resolver
// ("Scene/Home", "scenes/Home" and "Home" are all assets/scenes/Home.json with the default resolver);
// the loaded scene is named after the file ("Home") and its path is the key.
//
//     SceneFiles::Install();                                   // LoadScene("Scene/Home") finds the file
//     SceneFiles::SetBuildList({"Scene/Start", "Scene/Main"}); // LoadScene(0), LoadScene(1)
//
// A scene that fails to load logs every error (file, object path, field) and builds nothing.
class SceneFiles {
public:
    // "Scene/Home" -> "Home".
    static std::string SceneName(std::string_view key);
    // A scene source that builds the file of `key`.
    static SceneSource Source(const std::string& key);
    // Makes the scene manager resolve names it does not know through scene files (call again after
    // Engine::Reset, which forgets resolvers).
    static void Install();
    static void SetBuildList(const std::vector<std::string>& keys);

    // Builds the file of `key` into the scene for new objects (the scene being built, during a load).
    // False with the errors when anything is wrong; the objects built are then destroyed.
    static bool Build(std::string_view key, std::vector<SceneError>& errors);
};

}  // namespace th
