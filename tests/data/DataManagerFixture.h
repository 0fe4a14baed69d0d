#pragma once

#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "config/LevelDataCfg.h"
#include "config/TempDataFolder.h"
#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "flow/MusicController.h"
#include "platform/core/GameObject.h"
#include "platform/storage/File.h"
#include "support/EngineFixture.h"

namespace th::test {

// The game manager's object with its bus, player data and music, in a fresh data folder whose level
// table holds levels 1 to 5 (rewards 10 x level, advertised 25 x level). Counts every file write and
// every CoinNotEnough sent.
class DataManagerFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        folder.emplace();
        std::vector<LevelData> levels;
        for (int32_t level = 1; level <= 5; ++level)
            levels.push_back(Level(level));
        WriteLevelTable(levels);

        GameObject* go = GameObject::Create("GameManager");
        manager = go->AddComponent<GameManager>();
        manager->test = true;  // a test world: the game's start-up sequence stays off
        dataManager = go->AddComponent<DataManager>();
        music = go->AddComponent<MusicController>();
        manager->DataManager = dataManager;
        manager->MusicController = music;
        manager->CreateEventBus().StartListening(
            GameEvent::CoinNotEnough, ActionGameEvent(this, "short", [this](const std::any& payload) {
                shortOf.push_back(std::any_cast<MoneyType>(payload));
            }));
        File::SetWriteFaultForTesting([this](File::WriteStage stage, std::size_t) {
            if (stage == File::WriteStage::Rename) ++writes;
            return false;
        });
    }
    void TearDown() override {
        File::SetWriteFaultForTesting({});
        folder.reset();
        EngineFixture::TearDown();
    }

    static LevelData Level(int32_t level) {
        LevelData row;
        row.ID = 100 + level;
        row.Level = level;
        row.LevelScene = "Level" + std::to_string(level);
        row.RWDCount = 10 * (level % 10000);  // far-out test levels must not overflow
        row.AdvRWDCount = 25 * (level % 10000);
        return row;
    }
    // Must run before the level table is first used (the level manager reads it once).
    void WriteLevelTable(const std::vector<LevelData>& levels) {
        ASSERT_TRUE(folder->Write("LevelConfig.json", LevelDataCfg::ToText(levels)));
    }
    std::string SaveText() const { return folder->Read("Data_save.json").value_or("<none>"); }
    // Loads a new player and forgets the writes so far.
    void LoadNewPlayer() {
        dataManager->LoadData();
        writes = 0;
    }

    std::optional<TempDataFolder> folder;
    GameManager* manager = nullptr;
    DataManager* dataManager = nullptr;
    MusicController* music = nullptr;
    std::vector<MoneyType> shortOf;
    int writes = 0;
};

}  // namespace th::test
