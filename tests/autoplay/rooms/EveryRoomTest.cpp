#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "autoplay/LevelAutoplayer.h"
#include "config/LevelData.h"
#include "config/LevelDataCfg.h"
#include "flow/BootFixture.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "platform/core/Screen.h"
#include "platform/input/InputInjector.h"
#include "platform/storage/File.h"

using namespace th;

namespace {

// A room of the level table whose scene ships.
struct ShippedRoom {
    int32_t level = 0;
    std::string scene;
};

// Read from the shipped level table when the tests are listed, so a room whose scene is added shows
// up as a test of its own without a word written here.
std::vector<ShippedRoom> ShippedRooms() {
    std::vector<ShippedRoom> rooms;
    const std::string assets = TH_SOURCE_ASSETS_DIR;
    auto text = File::ReadAllText(assets + "/Resources/Config/LevelConfig.json");
    std::vector<LevelData> rows;
    if (!text || !LevelDataCfg::ParseTable(*text, rows)) return {{0, "the level table cannot be read"}};
    for (const LevelData& row : rows)
        if (!row.LevelScene.empty() && File::Exists(assets + "/scenes/" + row.LevelScene + ".json"))
            rooms.push_back({row.Level, row.LevelScene});
    std::sort(rooms.begin(), rooms.end(),
              [](const ShippedRoom& a, const ShippedRoom& b) { return a.level < b.level; });
    return rooms;
}

// The game booted straight into one shipped room and played there by the autoplayer's touches alone.
class EveryRoomTest : public test::BootFixture {
public:
    explicit EveryRoomTest(ShippedRoom room) : room_(std::move(room)) {
        for (int level = 1; level <= 5; ++level)
            shippedLevels.insert(level);
    }
    void TearDown() override {
        GameManager::launchLevel = 0;
        InputInjector::Reset();
        BootFixture::TearDown();
    }
    void TestBody() override {
        ASSERT_GT(room_.level, 0) << room_.scene;
        // On a phone of the canvas's reference size, as the launcher's autoplay runs.
        Screen::SetResolution(1080, 1920);
        GameManager::launchLevel = room_.level;
        SetAdWindow(0.0f);
        SceneManager::LoadScene(0);
        const ShippedRoom& room = room_;
        ASSERT_TRUE(RunUntil(
            [&room] {
                const CurrentLevelManager* open = CurrentLevelManager::Instance.get();
                return InContent(room.scene) && open && open->Saver &&
                       open->Saver->gameObject()->name() == room.scene;
            },
            1800))
            << "room " << room.level << " (" << room.scene << ") did not open";
        Frames(2);

        LevelAutoplayer player;
        RoomReport report = player.Play();
        report.level = room.level;
        const std::string lines = report.Details();
        EXPECT_TRUE(report.finished) << lines;
        EXPECT_EQ(report.stars, 3) << lines;
        EXPECT_TRUE(report.unplaced.empty()) << lines;
        EXPECT_EQ(Player().LevelStarCount()[room.level], 3) << lines;
    }

private:
    ShippedRoom room_;
};

// One test per room, named "EveryRoom.Room09_Level9".
const bool kRegistered = [] {
    for (const ShippedRoom& room : ShippedRooms()) {
        char name[64];
        std::snprintf(name, sizeof name, "Room%02d_%s", static_cast<int>(room.level), room.scene.c_str());
        ::testing::RegisterTest("EveryRoom", name, nullptr, nullptr, __FILE__, __LINE__,
                                [room]() -> ::testing::Test* { return new EveryRoomTest(room); });
    }
    return true;
}();

}  // namespace
