/*
 * Runs the game manager, level manager and music controller inside the engine fixture, with a new
 * temporary data folder for each test. Tests that need levels write the table before they first
 * touch LevelManager, because it reads the file once and then keeps the rows in memory. Whatever
 * the manager does per frame, and the removal of destroyed objects, shows only after Frames has
 * advanced the engine.
 */
#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "config/LevelDataCfg.h"
#include "config/TempDataFolder.h"
#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/MusicController.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "support/EngineFixture.h"

using namespace th;

namespace {

class GameManagerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The folder is created after the engine is up and dropped before it goes down; the
        // optional gives it that shorter life inside the fixture.
        folder.emplace();
    }
    void TearDown() override {
        folder.reset();
        EngineFixture::TearDown();
    }
    // Row n gets ID and Level n but OpenZone 10 + n, so a test can tell a zone from an id: {1, 2}
    // gives zones 11 and 12.
    void WriteLevels(std::vector<int32_t> numbers) {
        std::vector<LevelData> rows;
        for (int32_t n : numbers) {
            LevelData row;
            row.ID = n;
            row.Level = n;
            row.OpenZone = 10 + n;
            rows.push_back(row);
        }
        ASSERT_TRUE(folder->Write("LevelConfig.json", LevelDataCfg::ToText(rows)));
    }
    // A game manager object with its player data, loaded.
    GameManager* MakeManager() {
        GameObject* go = GameObject::Create("GameManager");
        auto* manager = go->AddComponent<GameManager>();
        manager->DataManager = go->AddComponent<DataManager>();
        manager->MusicController = go->AddComponent<MusicController>();
        manager->DataManager->LoadData();
        return manager;
    }

    std::optional<test::TempDataFolder> folder;
};

}  // namespace

TEST_F(GameManagerTest, FirstInstanceStaysAcrossSceneLoadsAndSetsTheFrameRate) {
    // Starts from a value other than 60, so the 60 checked below can only have been set by the
    // manager.
    Application::SetTargetFrameRate(-1);
    GameObject* go = GameObject::Create("GameManager");
    auto* manager = go->AddComponent<GameManager>();
    EXPECT_EQ(GameManager::Instance.get(), manager);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    // Adding the component does not make the bus; CreateEventBus does that on request.
    EXPECT_EQ(manager->GameEventManager, nullptr);

    // The scene's loader adds nothing, so an object found after the load must have survived from
    // before it.
    SceneManager::RegisterScene({"Other", "", [](Scene) { return true; }});
    SceneManager::LoadScene("Other");
    Frames(2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Other");
    EXPECT_EQ(GameObject::Find("GameManager"), go);
    EXPECT_EQ(GameManager::Instance.get(), manager);
}

TEST_F(GameManagerTest, SecondInstanceDestroysItsOwnObject) {
    auto* first = GameObject::Create("GameManager")->AddComponent<GameManager>();
    GameObject* second = GameObject::Create("GameManager2");
    // This reference turns null when the object is destroyed, where the raw pointer would be left
    // dangling.
    Ptr<GameObject> secondRef = second;
    second->AddComponent<GameManager>();
    EXPECT_EQ(GameManager::Instance.get(), first);
    Frames(1);
    EXPECT_EQ(secondRef, nullptr);
    EXPECT_EQ(GameManager::Instance.get(), first);
}

TEST_F(GameManagerTest, DrainsTheBusEveryFrame) {
    auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    GameEventManager& bus = manager->CreateEventBus();
    EXPECT_EQ(&manager->CreateEventBus(), &bus);  // made once
    std::vector<std::string> heard;
    int receiver = 0;
    bus.StartListening(GameEvent::EnterScene,
                       ActionGameEvent(&receiver, "hear", [&](const std::any& payload) {
                           heard.push_back(std::any_cast<std::string>(payload));
                       }));
    bus.NotiFyEvent(EventData{GameEvent::EnterScene, std::string("Home")});
    // Queuing alone delivers nothing. The test never calls Update on the bus, so the delivery
    // after the next frame is the manager's doing.
    EXPECT_TRUE(heard.empty());
    Frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"Home"}));
    EXPECT_EQ(bus.QueuedCount(), 0u);
}

TEST_F(GameManagerTest, LevelManagerReadsTheLevelTableOncePerEngine) {
    WriteLevels({1, 2});
    LevelManager& levels = LevelManager::Instance();
    EXPECT_EQ(&LevelManager::Instance(), &levels);
    EXPECT_EQ(levels.levelData().cfgData.size(), 2u);
    EXPECT_EQ(levels.levelData().name(), "LevelConfig");
    EXPECT_FALSE(levels.Home);

    WriteLevels({1, 2, 3});
    // The file now holds three rows, but the copy in memory still has the two read at first
    // access.
    EXPECT_EQ(LevelManager::Instance().levelData().cfgData.size(), 2u);
    // The reset drops the loaded table, so the next access reads the file again; the test asks for
    // Instance() anew instead of using levels.
    Engine::Reset();
    EXPECT_EQ(LevelManager::Instance().levelData().cfgData.size(), 3u);
}

TEST_F(GameManagerTest, LevelManagerOpenZoneAndSave) {
    WriteLevels({1, 2, 3});
    GameManager* manager = MakeManager();
    EXPECT_EQ(LevelManager::Instance().GetOpenZone(), 0);  // no current level
    manager->DataManager->SetCurrentLevelId(2);
    EXPECT_EQ(LevelManager::Instance().GetOpenZone(), 0);  // not finished
    manager->DataManager->FinishLevels().push_back(2);
    // Level 2 is now both current and finished, so its zone comes back: 10 + 2 = 12.
    EXPECT_EQ(LevelManager::Instance().GetOpenZone(), 12);

    LevelManager::Instance().levelData().cfgData.pop_back();
    ASSERT_TRUE(LevelManager::Instance().SaveData());
    // Reads the file through a separate object, so the count of 2 shows that the removal reached
    // the disk and not just the table in memory.
    EXPECT_EQ(LevelDataCfg("LevelConfig").cfgData.size(), 2u);
}

TEST_F(GameManagerTest, MusicInitFollowsTheMusicSwitch) {
    GameManager* manager = MakeManager();
    manager->MusicController->Init();
    EXPECT_TRUE(manager->MusicController->bgmPlaying());
    manager->DataManager->SetBGM(false);
    // Switching the setting off silences the music at once, without another Init.
    EXPECT_FALSE(manager->MusicController->bgmPlaying());
    manager->MusicController->Init();
    // Init respects the stored switch, so calling it again does not bring the music back.
    EXPECT_FALSE(manager->MusicController->bgmPlaying());
}
