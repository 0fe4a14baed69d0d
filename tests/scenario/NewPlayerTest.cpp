#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/LevelAutoplayer.h"
#include "autoplay/ScreenPoint.h"
#include "config/LevelData.h"
#include "config/LevelDataCfg.h"
#include "data/Data.h"
#include "flow/BootFixture.h"
#include "home/HomeSaver.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "level/play/LevelSaver.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjector.h"
#include "platform/render/Camera.h"
#include "ui/MaskUI.h"
#include "ui/SteerUI.h"

namespace fs = std::filesystem;
using namespace th;

namespace {

constexpr int kRooms = 5;

// The first rows of the shipped level table, in level order.
std::vector<LevelData> FirstRooms() {
    std::vector<LevelData> rows;
    auto text = File::ReadAllText(TH_SOURCE_ASSETS_DIR "/Resources/Config/LevelConfig.json");
    if (!text || !LevelDataCfg::ParseTable(*text, rows)) return {};
    std::stable_sort(rows.begin(), rows.end(),
                     [](const LevelData& a, const LevelData& b) { return a.Level < b.Level; });
    if (rows.size() > kRooms) rows.resize(kRooms);
    return rows;
}

bool Ships(const LevelData& row) {
    return fs::exists(TH_SOURCE_ASSETS_DIR "/scenes/" + row.LevelScene + ".json");
}

// A new player on a fresh data folder, from the start scene through the first rooms in order, entering
// each by the game's own buttons (the home's Play, later the map's Play and the level card's Start),
// playing it by touches and leaving it through its ending. The rooms run as they ship: the first room
// whose scene is not there yet ends the run.
class NewPlayerTest : public test::BootFixture {
protected:
    NewPlayerTest() {
        for (const LevelData& row : FirstRooms())
            if (Ships(row)) shippedLevels.insert(row.Level);
    }
    void TearDown() override {
        InputInjector::Reset();
        BootFixture::TearDown();
    }

    static UIManager& Ui() { return *UIManager::Instance; }
    static SteerUI* Talk() {
        auto* talk = dynamic_cast<SteerUI*>(Ui().GetPanel(UIName::SteerUI));
        return talk && talk->isShow && Ui().IsPanelShow(UIName::SteerUI) ? talk : nullptr;
    }
    static MaskUI* Mask() {
        auto* mask = dynamic_cast<MaskUI*>(Ui().GetPanel(UIName::MaskUI));
        return mask && mask->isShow && Ui().IsPanelShow(UIName::MaskUI) ? mask : nullptr;
    }
    // A finger put down on what `go` shows and lifted a frame later.
    static void Tap(const GameObject* go) {
        const std::optional<Vector2> at = ScreenPoint::Of(go, Camera::main());
        for (auto touch : {InputInjector::TouchDown, InputInjector::TouchUp}) {
            if (!at) return;
            touch(0, *at);
            Frames(1);
        }
    }
    // A frame of play; between touches, a tutorial line that has shown in full is tapped away, as a
    // player reads it and goes on.
    static void PlayFrame() {
        Frames(1);
        if (Input::touchCount() != 0) return;
        SteerUI* talk = Talk();
        if (talk && talk->notice && talk->notice->text == talk->_strNotice && talk->remindsList.size() > 1) {
            Tap(talk->remindsList[1].get());
        } else if (Mask()) {
            Frames(70);  // the hand settles on its target
            if (MaskUI* mask = Mask()) Tap(mask->btnGuide.get());
        }
    }
    // Into the next room through the place the game is in: the tutorial followed where it points.
    static bool EnterRoom(const std::string& scene) {
        auto inRoom = [&scene] {
            return InContent(scene) && CurrentLevelManager::Instance && CurrentLevelManager::Instance->Saver;
        };
        bool pressed = false;
        for (int frame = 0; frame < 3000 && !inRoom(); ++frame) {
            if (pressed || Ui().IsLoading()) {
                PlayFrame();
                continue;
            }
            if (MaskUI* mask = Mask()) {
                Frames(70);  // the hand settles on its target
                if (Mask()) Tap(mask->btnGuide.get());
            } else if (Talk()) {
                PlayFrame();
            } else if (InContent("Home") && LevelManager::Instance().Home) {
                Frames(30);
                if (!Talk() && !Mask()) {
                    Tap(GameObject::Find("PlayBtn"));
                    pressed = true;
                }
            } else if (InContent("Map")) {
                Frames(30);
                Tap(GameObject::Find("PlayButton"));  // the card of the next level
                Frames(40);
                Tap(GameObject::Find("StartButton"));
                pressed = true;
            } else {
                Frames(1);
            }
        }
        Frames(30);  // the room's entrance
        return inRoom();
    }
    template <class T>
    T Saved(const std::string& file) const {
        JsonResult<T> parsed = JsonUtility::FromJson<T>(folder->Read(file).value_or(""));
        EXPECT_TRUE(parsed) << file << ": " << parsed.error;
        return parsed ? *parsed : T{};
    }
};

TEST_F(NewPlayerTest, ANewPlayerPlaysTheFirstRoomsInOrderWithTheSavesOnDiskAfterEachRoom) {
    Screen::SetResolution(1080, 1920);
    BootToHome();
    std::vector<int32_t> finished;
    int32_t stars = 0;
    int32_t spent = 0;
    for (const LevelData& row : FirstRooms()) {
        if (!shippedLevels.count(row.Level)) {
            std::cout << "[ note     ] room " << row.Level << " ('" << row.LevelScene
                      << "') does not ship yet: the new player stops here\n";
            break;
        }
        SCOPED_TRACE("room " + std::to_string(row.Level));
        const int32_t starsBefore = Player().StarCount();
        ASSERT_TRUE(EnterRoom(row.LevelScene));
        spent += starsBefore - Player().StarCount();  // the home's spots, unlocked on the way
        EXPECT_EQ(Player().CurrentLevelId(), row.Level);
        const int32_t diamondsBefore = Player().JemCount();
        LevelAutoplayer player([] { PlayFrame(); });
        const RoomReport report = player.Play();
        ASSERT_TRUE(report.finished) << report.Summary();
        std::cout << "[ room     ] " << report.Summary() << "\n";
        // The first rooms go back home, from the third on the map takes over.
        const std::string place = row.Level >= 3 ? "Map" : "Home";
        ASSERT_TRUE(RunUntil([&] { return InContent(place); }, 1800)) << "not back in " << place;
        Frames(120);  // the ending's coins and stars land

        finished.push_back(row.Level);
        stars += report.stars;
        const Data data = Saved<Data>("Data_save.json");
        EXPECT_EQ(data.FinishLevels, finished);
        EXPECT_TRUE(data.HasFinishLevel);
        EXPECT_EQ(data.CurrentLevelId, row.Level);
        ASSERT_GT(data.LevelStarCount.size(), static_cast<size_t>(row.Level));
        EXPECT_EQ(data.LevelStarCount[static_cast<size_t>(row.Level)], report.stars);
        EXPECT_EQ(data.StarCount, stars - spent);
        // The normal reward, less whatever the room's choices cost.
        EXPECT_EQ(data.JemCount, Player().JemCount());
        EXPECT_LE(data.JemCount, diamondsBefore + row.RWDCount);
        EXPECT_GT(data.JemCount, diamondsBefore - row.RWDCount);
        const LevelSaver room = Saved<LevelSaver>(row.LevelScene + "_save.json");
        EXPECT_TRUE(room.FinishLevel);
        EXPECT_EQ(room.LevelSteep, LevelStep::GameEnding);
    }
    ASSERT_FALSE(finished.empty());
    // Back home after the first room, the tutorial had the player spend stars on the first spot.
    const HomeSaver home = Saved<HomeSaver>("HomeSave_save.json");
    ASSERT_FALSE(home.HomeUpgradeSavers.empty());
    EXPECT_NE(home.HomeUpgradeSavers[0].status, EUpdStatus::locked);
    EXPECT_GT(spent, 0);
}

}  // namespace
