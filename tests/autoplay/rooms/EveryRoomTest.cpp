/*
 * Boots the game once per shipped room and plays it through by injected touches. The registration
 * at the bottom hands each ShippedRoom to an EveryRoomTest, whose TestBody picks the launch level,
 * loads scene 0, waits for the room's saver and then lets LevelAutoplayer play. The verdict comes
 * from the RoomReport and from the player's stored star count. GameManager::launchLevel and the
 * injected input are global, so TearDown resets both.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "autoplay/LevelAutoplayer.h"
#include "flow/BootFixture.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "platform/core/Screen.h"
#include "platform/input/InputInjector.h"
#include "support/ShippedRooms.h"

using namespace th;

namespace {

using test::ShippedRoom;

// The game booted straight into one shipped room and played there by the autoplayer's touches alone.
class EveryRoomTest : public test::BootFixture {
public:
    explicit EveryRoomTest(ShippedRoom room) : room_(std::move(room)) {
        for (int level = 1; level <= 5; ++level)
            shippedLevels.insert(level);
    }
    // Runs after a failed ASSERT too, so a launch level or a held touch cannot leak into the next
    // room's test.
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
        // The saver's object must carry the scene's name: a level manager alone does not prove
        // that this room is the one that opened.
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
        // Filled in before Details() is called, so that the text is built from a report that knows
        // its level.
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
const bool kRegistered =
    test::RegisterPerRoom<test::BootFixture>(TH_SOURCE_ASSETS_DIR, "EveryRoom", __FILE__, __LINE__,
                                             [](const ShippedRoom& room) { return new EveryRoomTest(room); });

}  // namespace
