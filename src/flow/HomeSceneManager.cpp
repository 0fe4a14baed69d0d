#include "flow/HomeSceneManager.h"

#include <memory>
#include <utility>

#include "config/GlobalFunc.h"
#include "content/ResourceManager.h"
#include "flow/GameEvent.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "ui/UIManager.h"

namespace th {

struct HomeSceneManagerSlot {
    static std::unique_ptr<HomeSceneManager>& Get() {
        static std::unique_ptr<HomeSceneManager> instance;
        return instance;
    }
    static HomeSceneManager* Make() { return new HomeSceneManager(); }
};

namespace {

void ShowHomeLoading(bool vis) {
    if (UIManager::Instance) UIManager::Instance->SetLoading(vis);
}

}  // namespace

HomeSceneManager& HomeSceneManager::Instance() {
    static bool resetHookAdded = false;
    if (!resetHookAdded) {
        resetHookAdded = true;
        // A reset engine forgets its scenes and their notifications; so does the manager.
        Engine::AddResetHook([] { HomeSceneManagerSlot::Get().reset(); });
    }
    auto& slot = HomeSceneManagerSlot::Get();
    if (!slot) slot.reset(HomeSceneManagerSlot::Make());
    return *slot;
}

Task<void> HomeSceneManager::InitScene() {
    co_await ResourceManager::Instance()->LoadSceneAsync(kUIScene, LoadSceneMode::Single);
    HomeSceneManager& manager = Instance();
    if (manager.sceneLoadedListener_ == 0) {
        manager.sceneLoadedListener_ = SceneManager::sceneLoaded().Add(
            [](Scene scene, LoadSceneMode) { SceneManager::SetActiveScene(scene); });
    }
}

Task<void> HomeSceneManager::EnterScene(std::string sceneName) {
    ShowHomeLoading(true);
    if (Instance().curScene.isLoaded())
        co_await ResourceManager::Instance()->UnLoadSceneAsync(Instance().curScene);
    LoadedScene loaded =
        co_await ResourceManager::Instance()->LoadSceneAsync(sceneName, LoadSceneMode::Additive);
    Instance().curScene = loaded;
    GlobalFunc::N(GameEvent::EnterScene, loaded.scene.name());
    SceneManager::SetActiveScene(loaded.scene);
    ShowHomeLoading(false);
}

bool HomeSceneManager::isCurScene(const std::string& sceneName) const {
    return curScene.scene.name() == sceneName;
}

}  // namespace th
