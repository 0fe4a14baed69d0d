/*
 * Covers the input scripts from text to touches. Parse turns the text into commands, or returns
 * nothing and fills the error string; a ScriptPlayer then takes the commands over and, once
 * installed, feeds them to the input system as frames go by. The first two tests need the parser
 * alone, the last one runs real engine frames and samples Input after each.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ScriptPlayer.h"
#include "platform/input/Input.h"
#include "support/EngineFixture.h"

using namespace th;
using namespace th::app;
using Kind = ScriptPlayer::Command::Kind;

TEST(ScriptPlayer, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
    std::string error;
    auto commands = ScriptPlayer::Parse(
        "# a comment\n"
        "wait 1.5\n"
        "\n"
        "frames 10   # trailing comment\n"
        "down 270 480\nmove 300 500 1\nup 300 500\n"
        "tap @Room/Box\n"
        "drag @Chair 200.5 300 0.5\n"
        "screenshot shot\nquit\n",
        error);
    ASSERT_TRUE(commands) << error;
    std::vector<Kind> kinds;
    for (const auto& c : *commands)
        kinds.push_back(c.kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Wait, Kind::Frames, Kind::Down, Kind::Move, Kind::Up, Kind::Tap,
                                        Kind::Drag, Kind::Screenshot, Kind::Quit}));
    const auto& c = *commands;
    EXPECT_DOUBLE_EQ(c[0].seconds, 1.5);
    EXPECT_EQ(c[1].frames, 10);
    EXPECT_EQ(c[1].line, 4);
    // The optional third number of a move is the finger.
    EXPECT_EQ(c[3].finger, 1);
    EXPECT_EQ(c[5].from.object, "Room/Box");
    EXPECT_EQ(c[6].from.object, "Chair");
    // A drag may mix its ends: it starts at a named object and stops at a pixel position.
    EXPECT_FLOAT_EQ(c[6].to.pixels.x, 200.5f);
    EXPECT_DOUBLE_EQ(c[6].seconds, 0.5);
    EXPECT_EQ(c[7].name, "shot");
}

// Too few arguments, leftover ones, negative waits and words in place of numbers are all refused.
// The jump case has a good line before it, which shows that the number follows the text and is not
// fixed at 1.
TEST(ScriptPlayer, ABadLineIsNamedByItsNumber) {
    struct Case {
        const char* text;
        const char* errorPart;
    } cases[] = {
        {"wait\n", "line 1"},
        {"wait -1\n", "line 1"},
        {"frames ten\n", "line 1"},
        {"tap 10\n", "line 1"},
        {"wait 1\njump 3\n", "line 2: unknown command 'jump'"},
        {"drag 1 2 3 4\n", "line 1"},
        {"down 1 2 x\n", "line 1"},
        {"quit now\n", "line 1"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ScriptPlayer::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

class ScriptPlayerRun : public test::EngineFixture {};

TEST_F(ScriptPlayerRun, InputLandsOneCommandAFrameAndWaitsHoldTheRestBack) {
    std::string error;
    auto commands = ScriptPlayer::Parse("down 100 200\nframes 2\nmove 150 200\nup 150 200\n", error);
    ASSERT_TRUE(commands) << error;
    ScriptPlayer player(std::move(*commands));
    player.Install(nullptr);
    std::vector<int> touches;
    std::vector<float> xs;
    for (int i = 0; i < 7; ++i) {
        Frames(1);
        touches.push_back(Input::touchCount());
        // With no touch there is nothing to read a position from, so 0 is recorded to keep both
        // lists one entry per frame.
        xs.push_back(Input::touchCount() ? Input::GetTouch(0).position.x : 0.0f);
    }
    // The press runs at the end of frame 1 and shows from frame 2; the wait starts at the end of frame
    // 2 and holds frames 3 and 4 back; the move shows in frame 5, the lift (an ended touch) in frame 6.
    EXPECT_EQ(touches, (std::vector<int>{0, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(xs, (std::vector<float>{0, 100, 100, 100, 150, 150, 0}));
    EXPECT_TRUE(player.done());
}
