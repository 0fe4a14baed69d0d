/*
 * Swaps the one content scene that sits on top of the UI scene and logs how long each swap took.
 * InitScene has to come first, because its single-mode load would remove a content scene already
 * entered; EnterScene then unloads, loads additively, records the result in curScene and announces
 * it. The manager and the boot timer live in function-local statics that one engine reset hook
 * renews. After a wait the coroutines fetch the manager again through Instance(), since a reset in
 * between destroys the old object.
 */
#include "flow/HomeSceneManager.h"

#include <chrono>
#include <memory>
#include <utility>

#include "config/GlobalFunc.h"
#include "content/ResourceManager.h"
#include "flow/GameEvent.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/log/Debug.h"
#include "ui/UIManager.h"

namespace th {

// The manager's constructor is private, so std::make_unique could not call it; this friend makes
// the object and also owns it.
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

// Bug reports and benchmarks read how long each switch and the whole start-up took from the log.
using BootClock = std::chrono::steady_clock;
// Taken during static initialisation, so the first boot time also covers work done before the
// first scene is requested.
const BootClock::time_point kProcessStart = BootClock::now();

struct BootTiming {
    BootClock::time_point start = kProcessStart;  // a reset engine starts a new boot
    bool reported = false;
};

BootTiming& Boot() {
    static BootTiming boot;
    return boot;
}

std::string MillisecondsSince(BootClock::time_point start) {
    return std::to_string(
        std::chrono::duration_cast<std::chrono::milliseconds>(BootClock::now() - start).count());
}

void LogSceneEntered(const std::string& name, BootClock::time_point switchStart) {
    Debug::Log("Scene " + name + " entered in " + MillisecondsSince(switchStart) + " ms");
    BootTiming& boot = Boot();
    // Only the first scene entered after a start or a reset writes the boot line; later ones log
    // just their own switch.
    if (boot.reported) return;
    boot.reported = true;
    Debug::Log("Boot finished in " + MillisecondsSince(boot.start) + " ms (" + name + " shown)");
}

}  // namespace

HomeSceneManager& HomeSceneManager::Instance() {
    static bool resetHookAdded = false;
    if (!resetHookAdded) {
        resetHookAdded = true;
        // A reset engine forgets its scenes and their notifications; so does the manager.
        Engine::AddResetHook([] {
            HomeSceneManagerSlot::Get().reset();
            Boot() = BootTiming{BootClock::now(), false};
        });
    }
    auto& slot = HomeSceneManagerSlot::Get();
    if (!slot) slot.reset(HomeSceneManagerSlot::Make());
    return *slot;
}

Task<void> HomeSceneManager::InitScene() {
    co_await ResourceManager::Instance()->LoadSceneAsync(kUIScene, LoadSceneMode::Single);
    HomeSceneManager& manager = Instance();
    // 0 stands for not subscribed, so calling InitScene again on the same manager adds no second
    // listener.
    if (manager.sceneLoadedListener_ == 0) {
        manager.sceneLoadedListener_ = SceneManager::sceneLoaded().Add(
            [](Scene scene, LoadSceneMode) { SceneManager::SetActiveScene(scene); });
    }
}

Task<void> HomeSceneManager::EnterScene(std::string sceneName) {
    const BootClock::time_point switchStart = BootClock::now();
    ShowHomeLoading(true);
    if (Instance().curScene.isLoaded())
        co_await ResourceManager::Instance()->UnLoadSceneAsync(Instance().curScene);
    LoadedScene loaded =
        co_await ResourceManager::Instance()->LoadSceneAsync(sceneName, LoadSceneMode::Additive);
    // Set before the event goes out, so a listener that asks isCurScene already gets the new
    // scene.
    Instance().curScene = loaded;
    GlobalFunc::N(GameEvent::EnterScene, loaded.scene.name());
    SceneManager::SetActiveScene(loaded.scene);
    ShowHomeLoading(false);
    LogSceneEntered(loaded.scene.name().empty() ? sceneName : loaded.scene.name(), switchStart);
}

bool HomeSceneManager::isCurScene(const std::string& sceneName) const {
    return curScene.scene.name() == sceneName;
}

}  // namespace th
