#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "autoplay/LevelAutoplayer.h"
#include "data/Data.h"
#include "flow/BootFixture.h"
#include "home/HomeSaver.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/LevelSaver.h"
#include "platform/core/Screen.h"
#include "platform/input/InputInjector.h"
#include "support/RunningGame.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace th;

namespace {

// The built game killed outright (SIGKILL) and started again on the same data folder.
class KillResumeTest : public test::BootFixture {
protected:
    KillResumeTest() { shippedLevels = {1}; }
    void SetUp() override {
        BootFixture::SetUp();
        dir = fs::temp_directory_path() / ("th_killresume_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        GameManager::launchLevel = 0;
        InputInjector::Reset();
        BootFixture::TearDown();
        fs::remove_all(dir);
    }

    // A script file for the game, one command a line.
    std::string Script(const std::string& name, const std::string& lines) const {
        const fs::path path = dir / (name + ".txt");
        EXPECT_TRUE(File::WriteAllText(path.string(), lines));
        return "--script '" + path.string() + "'";
    }
    template <class T>
    static T Read(const test::RunningGame& game, const std::string& file) {
        JsonResult<T> parsed = JsonUtility::FromJson<T>(game.ReadData(file));
        EXPECT_TRUE(parsed) << file << ": " << parsed.error;
        return parsed ? *parsed : T{};
    }

    fs::path dir;
};

// Killed a moment after the laundry went: the next start opens the room again without the laundry,
// the step's count kept, as each finished action is saved at once.
TEST_F(KillResumeTest, AKillDuringALevelResumesAtTheLastFinishedAction) {
    {
        test::RunningGame game(dir / "run", TH_GAME_EXE,
                               "--headless --level 1 " +
                                   Script("clear", "wait 9\ntap @Room/Laundry/RemoveButton\nwait 100000\n"));
        ASSERT_TRUE(game.WaitUntil(
            [&] { return game.ReadData("Level1_save.json").find("\"hasRemove\":true") != std::string::npos; },
            60s))
            << game.Output();
        game.Kill();
        EXPECT_EQ(game.Output().find("Tidy Haven stopped"), std::string::npos);  // no quit ran
    }
    test::RunningGame again(dir / "run", TH_GAME_EXE, "--headless --frames 900");
    ASSERT_EQ(again.WaitForExit(120s), 0) << again.Output();
    const std::string output = again.Output();
    EXPECT_NE(output.find("Scene Level1 entered"), std::string::npos) << output;  // the room in progress
    EXPECT_EQ(output.find("Scene Home entered"), std::string::npos) << output;
    EXPECT_NE(output.find("Level1_save.json 加载"), std::string::npos) << output;
    const LevelSaver save = Read<LevelSaver>(again, "Level1_save.json");
    ASSERT_EQ(save.RemoveFunitureManagerss.size(), 2u);
    EXPECT_TRUE(save.RemoveFunitureManagerss[0].hasRemove);   // the laundry stays gone
    EXPECT_FALSE(save.RemoveFunitureManagerss[1].hasRemove);  // the old box waits
    EXPECT_EQ(save.FinishStepCount, 1);
    EXPECT_EQ(save.LevelSteep, LevelStep::AddtoNewfurniture);
}

// Room 1 played to its last piece in-process (the real boot, touches only); then the built game,
// started on that data folder, taps Next and is killed on the ending screen. The next start shows the
// ending again, and its button pays the room's reward once and goes home.
TEST_F(KillResumeTest, AKillOnTheEndingScreenShowsTheEndingAgainAndPaysTheRewardOnce) {
    Screen::SetResolution(1080, 1920);
    GameManager::launchLevel = 1;
    SetAdWindow(0.0f);
    SceneManager::LoadScene(0);
    ASSERT_TRUE(RunUntil([] { return InContent("Level1") && CurrentLevelManager::Instance; }));
    Frames(2);
    const fs::path data = dir / "run" / "data";
    bool copied = false;
    LevelAutoplayer player;
    RoomReport report = player.Play([&] {
        // Every piece is put; the finish button waits. What is on disk now is what a player leaves.
        fs::create_directories(data);
        fs::copy(folder->path(), data, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        copied = true;
    });
    ASSERT_TRUE(copied) << report.Summary();
    ASSERT_EQ(report.stars, 3) << report.Summary();
    const int32_t reward = Player().CurrentLevelRewardCount();
    // Diamonds as the copy holds them (the autoplayer went on through the ending afterwards).
    JsonResult<Data> before =
        JsonUtility::FromJson<Data>(File::ReadAllText((data / "Data_save.json").string()).value_or(""));
    ASSERT_TRUE(before) << before.error;
    const int32_t diamonds = before->JemCount;
    ASSERT_GT(reward, 0);

    {
        test::RunningGame game(dir / "run", TH_GAME_EXE,
                               "--headless " + Script("finish", "wait 9\ntap @FinishButton\nwait 100000\n"));
        ASSERT_TRUE(game.WaitUntil(
            [&] { return game.ReadData("Level1_save.json").find("\"LevelSteep\":6") != std::string::npos; },
            60s))
            << game.Output();
        std::this_thread::sleep_for(2500ms);  // the camera's way back, and the ending screen opens
        game.Kill();
        const Data saved = Read<Data>(game, "Data_save.json");
        EXPECT_TRUE(saved.FinishLevels.empty());  // not finished until the ending is left
        EXPECT_FALSE(saved.HasFinishLevel);
        EXPECT_EQ(saved.JemCount, diamonds);
    }
    test::RunningGame again(dir / "run", TH_GAME_EXE,
                            "--headless " + Script("leave", "wait 12\ntap @NothankBtn\nwait 6\nquit\n"));
    ASSERT_EQ(again.WaitForExit(120s), 0) << again.Output();
    const std::string output = again.Output();
    EXPECT_NE(output.find("Scene Home entered"), std::string::npos) << output;
    const Data saved = Read<Data>(again, "Data_save.json");
    EXPECT_EQ(saved.FinishLevels, (std::vector<int32_t>{1}));
    EXPECT_TRUE(saved.HasFinishLevel);
    EXPECT_EQ(saved.JemCount, diamonds + reward);  // paid once
    EXPECT_EQ(saved.StarCount, 3);
    ASSERT_GT(saved.LevelStarCount.size(), 1u);
    EXPECT_EQ(saved.LevelStarCount[1], 3);
    EXPECT_TRUE(Read<LevelSaver>(again, "Level1_save.json").FinishLevel);
}

// Killed a moment after the home's first spot was bought with a star: the star is gone and so the spot
// must stay bought (the home save is written at once, as the player data is).
TEST_F(KillResumeTest, AKillRightAfterAHomePurchaseKeepsBothThePriceAndTheSpot) {
    const fs::path data = dir / "run" / "data";
    fs::create_directories(data);
    // A player back home after the first room, the tutorial behind them.
    Data player;
    player.StarCount = 3;
    player.CurrentLevelId = 1;
    player.HasFinishLevel = true;
    player.FinishLevels = {1};
    ASSERT_TRUE(File::WriteAllText((data / "Data_save.json").string(), JsonUtility::ToJson(player)));
    std::string guides =
        File::ReadAllText(TH_SOURCE_ASSETS_DIR "/Resources/Config/GuideConfig.json").value_or("");
    const std::string unfinished = "\"Finished\": 0";
    for (size_t at = 0; (at = guides.find(unfinished, at)) != std::string::npos;)
        guides.replace(at, unfinished.size(), "\"Finished\": 1");
    ASSERT_TRUE(File::WriteAllText((data / "GuideConfig.json").string(), guides));
    {
        test::RunningGame game(dir / "run", TH_GAME_EXE,
                               "--headless " + Script("buy", "wait 9\ntap @UpgradeButton\nwait 100000\n"));
        ASSERT_TRUE(game.WaitUntil(
            [&] { return game.ReadData("HomeSave_save.json").find("\"status\":2") != std::string::npos; },
            60s))
            << game.Output();
        game.Kill();
        EXPECT_EQ(Read<Data>(game, "Data_save.json").StarCount, 2);  // the price, paid
    }
    test::RunningGame again(dir / "run", TH_GAME_EXE, "--headless --frames 900");
    ASSERT_EQ(again.WaitForExit(120s), 0) << again.Output();
    const HomeSaver home = Read<HomeSaver>(again, "HomeSave_save.json");
    ASSERT_FALSE(home.HomeUpgradeSavers.empty());
    EXPECT_EQ(home.HomeUpgradeSavers[0].status, EUpdStatus::unlocked);  // bought, its button open
    EXPECT_EQ(Read<Data>(again, "Data_save.json").StarCount, 2);
}

// Killed in room 1's drag step: the next start reopens the room at that step and the room's guide
// picks up there, at the box, not at the clutter already cleared. (The first run plays with the guides
// switched off, so that its taps reach the room; the guide table on disk then says the room's guide
// is under way, as a new player's says.)
TEST_F(KillResumeTest, AKillInTheDragStepResumesTheRoomsGuideAtTheBox) {
    const fs::path data = dir / "run" / "data";
    fs::create_directories(data);
    const std::string shipped =
        File::ReadAllText(TH_SOURCE_ASSETS_DIR "/Resources/Config/GuideConfig.json").value_or("");
    const std::string unfinished = "\"Finished\": 0";
    // The shipped table with its first `count` guides marked finished.
    auto finishedUpTo = [&](size_t count) {
        std::string guides = shipped;
        size_t at = 0;
        for (size_t done = 0; done < count && (at = guides.find(unfinished, at)) != std::string::npos; ++done)
            guides.replace(at, unfinished.size(), "\"Finished\": 1");
        return guides;
    };
    ASSERT_NE(shipped.find(unfinished), std::string::npos);
    ASSERT_TRUE(File::WriteAllText((data / "GuideConfig.json").string(), finishedUpTo(100)));
    {
        test::RunningGame game(
            dir / "run", TH_GAME_EXE,
            "--headless --level 1 " + Script("unpack",
                                             "wait 9\ntap @Room/Laundry/RemoveButton\nwait 3\n"
                                             "tap @Room/CardboardBox/RemoveButton\nwait 3\n"
                                             "tap @FinishButton\nwait 100000\n"));
        ASSERT_TRUE(game.WaitUntil(
            [&] { return game.ReadData("Level1_save.json").find("\"LevelSteep\":4") != std::string::npos; },
            60s))
            << game.Output();
        game.Kill();
    }
    // The home's first visit is behind the player, the room's guide under way.
    ASSERT_TRUE(File::WriteAllText((data / "GuideConfig.json").string(), finishedUpTo(1)));
    test::RunningGame again(dir / "run", TH_GAME_EXE, "--headless --frames 900");
    ASSERT_EQ(again.WaitForExit(120s), 0) << again.Output();
    const std::string output = again.Output();
    EXPECT_NE(output.find("Scene Level1 entered"), std::string::npos) << output;
    EXPECT_NE(output.find("guide 2 picks up at sub-step 209 for level step 4"), std::string::npos) << output;
    EXPECT_EQ(Read<LevelSaver>(again, "Level1_save.json").LevelSteep, LevelStep::AddtoNewDragfurniture);
}

}  // namespace
