#include "flow/LevelManager.h"

#include <algorithm>
#include <memory>

#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "platform/core/Engine.h"

namespace th {

namespace {

std::unique_ptr<LevelManager>& Slot() {
    static std::unique_ptr<LevelManager> instance;
    return instance;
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

int32_t LevelManager::GetOpenZone() {
    GameManager* manager = GameManager::Instance.get();
    if (!manager || !manager->DataManager) return 0;
    th::DataManager& dataManager = *manager->DataManager;
    const auto& finished = dataManager.FinishLevels();
    int32_t current = dataManager.CurrentLevelId();
    if (std::find(finished.begin(), finished.end(), current) == finished.end()) return 0;
    const LevelData* level = _levelData.getDataByLevel(current);
    return level ? level->OpenZone : 0;
}

}  // namespace th
