#pragma once

#include <string>

#include "content/LoadedScene.h"
#include "platform/async/Task.h"
#include "platform/core/Scene.h"

namespace th {

// Loads the base "UI" scene once, then keeps exactly one content scene (the home, the map or a level
// room) loaded on top of it, swapping it on request. Made on first use.
class HomeSceneManager {
public:
    static constexpr const char* kUIScene = "UI";

    static HomeSceneManager& Instance();

    // The content scene entered last; empty until the first EnterScene.
    LoadedScene curScene;
    Scene MainMap;
    bool _InitedMap = false;
    bool _InitedUI = false;
    bool _Inited = false;

    // Loads "UI" in single mode (only objects kept across loads stay), then makes every scene loaded
    // from then on the active scene.
    Task<void> InitScene();
    // Replaces the current content scene with `sceneName`: the overlay covers the switch, the old
    // scene is gone before the new one loads, and EnterScene goes out with the new scene's name.
    Task<void> EnterScene(std::string sceneName);
    // The current content scene's name is exactly `sceneName`.
    bool isCurScene(const std::string& sceneName) const;
    bool IsCurScene(const std::string& sceneName) const { return isCurScene(sceneName); }

private:
    HomeSceneManager() = default;
    friend struct HomeSceneManagerSlot;

    int sceneLoadedListener_ = 0;
};

}  // namespace th
