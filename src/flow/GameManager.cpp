/*
 * Brings the game up and picks the first screen. Awake settles which instance stays, Start
 * launches setGame, and setGame awaits Init, the home scene and the tutorial before choosing
 * between a launch level, the home and the saved level. The order matters: the player data loaded
 * in Init decides that choice. After that the object's per-frame work is draining the event bus.
 */
#include "flow/GameManager.h"

#include <string>
#include <utility>

#include <string>

#include "content/ResourceManager.h"
#include "data/DataManager.h"
#include "flow/HomeSceneManager.h"
#include "flow/LevelManager.h"
#include "flow/MusicController.h"
#include "guide/GuideManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/UIManager.h"

namespace th {

TH_COMPONENT(GameManager, DebugMode, test, DataManager, MusicController);

namespace {

// The catalog is readied and checked for updates in the background; start-up does not wait for it.
Task<void> InitializeCatalog() {
    ContentSource& source = ResourceManager::source();
    co_await source.Initialize();
    ContentHandle handle = co_await ResourceManager::source().CheckForCatalogUpdates();
    Debug::Log("handle" + handle.key());
}

// A save from another content set, or edited by hand, may name a level the table lacks: start as a
// player with no level in progress and keep the rest of the save (stars, finished levels, wallet).
void ForgetUnknownSavedLevel(th::DataManager& data) {
    const int32_t saved = data.CurrentLevelId();
    if (saved == -1 || LevelManager::Instance().levelData().getDataByLevel(saved)) return;
    Debug::LogWarning("GameManager: the saved level " + std::to_string(saved) +
                      " has no row in the level table; starting with no level in progress");
    // Saved at once, so the next start does not meet the same unknown level.
    data.data.CurrentLevelId = -1;
    data.SaveData();
}

}  // namespace

// Written out because the bus is held by a unique_ptr, which cannot be copied. A new field has to
// be added here to be carried over.
GameManager::GameManager(const GameManager& other)
    : Behaviour(other),
      DebugMode(other.DebugMode),
      test(other.test),
      DataManager(other.DataManager),
      MusicController(other.MusicController) {}

void GameManager::Awake() {
    if (Instance && Instance.get() != this) {
        Object::Destroy(gameObject());
        return;
    }
    Instance = this;
    SceneManager::DontDestroyOnLoad(gameObject());
    Application::SetTargetFrameRate(60);
}

void GameManager::Start() {
    // A duplicate never became Instance, so it is stopped here should its Start still run.
    if (Instance.get() != this || test) return;
    setGame().Forget();
}

Task<void> GameManager::Init() {
    Debug::Log("GameManager::Init");
    Debug::Log("init");
    // The bus comes first, so it exists before the data, the music and the awaited steps.
    CreateEventBus();
    InitializeCatalog().Forget();
    if (DataManager) DataManager->LoadData();
    if (MusicController) MusicController->Init();
    co_await InitSvc();
}

Task<void> GameManager::InitSvc() {
    co_await ResourceManager::Instance()->LoadSvc();
}

Task<void> GameManager::setGame() {
    // The object may go away while the steps below are awaited, so self is tested after them
    // before any member is used.
    Ptr<GameManager> self = this;
    co_await Init();
    co_await HomeSceneManager::Instance().InitScene();
    co_await GuideManager::Instance().Init();
    if (!self || !self->DataManager) co_return;
    // Inside the class the member DataManager hides the type of that name, hence the th:: prefix.
    th::DataManager& data = *self->DataManager;
    // Must precede the choice below: a saved level 999 without a row becomes -1, which then leads
    // to the home.
    ForgetUnknownSavedLevel(data);
    // Reading and clearing in one step means a second run of setGame does not jump again: with 12
    // set, level is 12 and launchLevel is 0 afterwards. An unknown level falls through to the
    // normal choice.
    if (const int32_t level = std::exchange(launchLevel, 0); level > 0) {
        if (LevelManager::Instance().levelData().getDataByLevel(level)) {
            LevelManager::Instance().LoadLevel(level).Forget();
            co_return;
        }
        Debug::LogError("--level " + std::to_string(level) +
                        ": no such level in the level table; opening the home");
    }
    if (data.HasFinishLevel() || data.CurrentLevelId() == -1) {
        if (UIManager::Instance) UIManager::Instance->SetLoading(false);
        co_await LevelManager::Instance().OpenHome();
    } else {
        LevelManager::Instance().LoadLevel(data.CurrentLevelId()).Forget();
    }
}

th::GameEventManager& GameManager::CreateEventBus() {
    // A repeated call returns the existing bus with its listeners and queue intact.
    if (!GameEventManager) GameEventManager = std::make_unique<th::GameEventManager>();
    return *GameEventManager;
}

void GameManager::Update() {
    // Frames can pass without a bus, for instance when test keeps setGame from running.
    if (GameEventManager) GameEventManager->Update();
}

}  // namespace th
