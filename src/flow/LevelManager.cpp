/*
 * Decides where the player goes next, leaves the scene switch to HomeSceneManager and reports
 * level and home starts and ends to the ads module. ReturenToMap is the junction: from saved
 * progress and the current scene it picks the map, LoadLevel or OpenHome. Player data is looked up
 * through the game manager on each call and may be absent, in which case fallback values apply.
 */
#include "flow/LevelManager.h"

#include <algorithm>
#include <memory>
#include <string>

#include "ads/AdsContr.h"
#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "flow/HomeSceneManager.h"
#include "platform/core/Engine.h"
#include "platform/log/Debug.h"
#include "ui/HomUI.h"
#include "ui/UIManager.h"
#include "ui/UIName.h"

namespace th {

namespace {

std::unique_ptr<LevelManager>& Slot() {
    static std::unique_ptr<LevelManager> instance;
    return instance;
}

DataManager* PlayerData() {
    GameManager* manager = GameManager::Instance.get();
    return manager ? manager->DataManager.get() : nullptr;
}

void SetLoading(bool vis) {
    if (UIManager::Instance) UIManager::Instance->SetLoading(vis);
}

}  // namespace

LevelManager::LevelManager() : _levelData(kLevelTableName) {}

LevelManager& LevelManager::Instance() {
    static bool resetHookAdded = false;
    if (!resetHookAdded) {
        // A reset engine (tests) starts from a fresh table, read from whatever data folder is current.
        Engine::AddResetHook([] { Slot().reset(); });
        resetHookAdded = true;
    }
    if (!Slot()) Slot().reset(new LevelManager());
    return *Slot();
}

Task<void> LevelManager::LoadLevel(int32_t levelID) {
    if (levelID == -1) levelID = 1;
    if (DataManager* data = PlayerData()) data->SetCurrentLevelId(levelID);
    const LevelData* level = _levelData.getDataByLevel(levelID);
    if (!level) {
        Debug::LogError("LoadLevel: no level " + std::to_string(levelID) + " in the level table");
        co_return;
    }
    co_await HomeSceneManager::Instance().EnterScene(level->LevelScene);
    // Reported only once the room scene is in, so a refused level sends no start.
    AdsContr::LevelStart(levelID);
}

Task<void> LevelManager::OpenHome() {
    SetLoading(true);
    co_await HomeSceneManager::Instance().EnterScene("Home");
    // The panel opens without being waited for, so Home can turn true while it is still opening.
    if (UIManager::Instance) UIManager::Instance->ShowPanel(UIName::HomeUI, {}, nullptr).Forget();
    AdsContr::HomeStart();
    Instance().Home = true;
}

void LevelManager::CloseHome() {
    Home = false;
    if (UIManager::Instance) {
        // The cast gives null both for a missing panel and for one of another type; then only
        // HidePanel runs.
        if (auto* home = dynamic_cast<HomUI*>(UIManager::Instance->GetPanel(UIName::HomeUI)))
            home->Hide().Forget();
        UIManager::Instance->HidePanel(UIName::HomeUI);
    }
    AdsContr::HomeEnd();
}

Task<void> LevelManager::ReturenToMap() {
    DataManager* data = PlayerData();
    int32_t current = data ? data->CurrentLevelId() : -1;
    AdsContr::LevelEnd(current);
    // With maxLevel 3 the player goes to the map. With 2, the home leads on to NextLevel and a
    // level room leads back to the home. Without player data the map is never chosen, LevelEnd
    // gets -1 and the home leads to level 1.
    if (data && data->maxLevel() > 2) {
        co_await HomeSceneManager::Instance().EnterScene("Map");
        co_return;
    }
    if (HomeSceneManager::Instance().IsCurScene("Home")) {
        CloseHome();
        int32_t next = data ? data->NextLevel() : 1;
        co_await LoadLevel(next);
        co_return;
    }
    co_await OpenHome();
}

int32_t LevelManager::GetOpenZone() {
    GameManager* manager = GameManager::Instance.get();
    if (!manager || !manager->DataManager) return 0;
    th::DataManager& dataManager = *manager->DataManager;
    const auto& finished = dataManager.FinishLevels();
    int32_t current = dataManager.CurrentLevelId();
    if (std::find(finished.begin(), finished.end(), current) == finished.end()) return 0;
    const LevelData* level = _levelData.getDataByLevel(current);
    // 0 also covers a finished level that has no row in the table, so callers can't tell it from
    // an unfinished one.
    return level ? level->OpenZone : 0;
}

}  // namespace th
