#include <gtest/gtest.h>

#include <string>

#include "RoomBootFixture.h"
#include "autoplay/LevelAutoplayer.h"

using namespace th;

namespace {

// Rooms played in the game window's 540×960 rather than on the reference screen: every surface a
// piece earns its star on must be reachable by a finger there too (the drag ray passes up and right
// of the finger, so a surface near the left of the screen is the first to be lost).
class WindowRoomTest : public test::RoomBootFixture, public ::testing::WithParamInterface<int> {
protected:
    WindowRoomTest() : RoomBootFixture(GetParam()) {}
};

TEST_P(WindowRoomTest, IsPlayedToThreeStarsInTheGameWindow) {
    Boot(540, 960);
    LevelAutoplayer player;
    const RoomReport report = player.Play();
    const std::string lines = report.Details();
    EXPECT_TRUE(report.finished) << lines;
    EXPECT_EQ(report.stars, 3) << lines;
    EXPECT_TRUE(report.unplaced.empty()) << lines;
}

// The reading nook and the kitchen corner.
INSTANTIATE_TEST_SUITE_P(Rooms, WindowRoomTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& room) {
                             return "Room" + std::to_string(room.param);
                         });

}  // namespace
