/*
 * Opens the debug panel over a level, types into its fields and presses its buttons as a person
 * would. The outcome is then read from the player's data, the log or the panel manager, not from
 * the panel itself. Tests start with Open, which waits for the panel, and go on only when it is
 * up.
 */
#include <gtest/gtest.h>

#include "LevelWorld.h"
#include "platform/log/LogCapture.h"
#include "ui/DebugUI.h"
#include "ui/GameEendingUI.h"
#include "ui/UIName.h"

namespace th::test {
namespace {

class DebugBox : public LevelWorld<EngineFixture> {
protected:
    // Polls for up to five frames after the request; null comes back when the panel has not shown
    // by then, so callers assert on the result.
    DebugUI* Open() {
        Frames(1);
        manager->ShowPanel(UIName::DebugUI, {}, nullptr).Forget();
        for (int i = 0; i < 5 && !Box(); ++i)
            Frames(1);
        return Box();
    }
    DebugUI* Box() const {
        auto* debug = dynamic_cast<DebugUI*>(manager->GetPanel(UIName::DebugUI));
        return debug && debug->isShow ? debug : nullptr;
    }
};

TEST_F(DebugBox, SetsTheWalletFromItsFieldsAndIgnoresFieldsThatAreNotWholeNumbers) {
    game->DataManager->SetJemCount(40);
    game->DataManager->SetStarCount(6);
    DebugUI* debug = Open();
    ASSERT_NE(debug, nullptr);
    EXPECT_EQ(debug->B_IptDiamond->text(), "40");
    EXPECT_EQ(debug->B_IptStar->text(), "6");
    struct Case {
        const char* diamonds;
        const char* stars;
        int32_t jem, star;
    };
    // The cases share one open box and build on each other: the 250 of the first press is still
    // expected after the empty and the "-" field, and the 9 stars outlast the last empty one.
    for (const Case& c :
         {Case{"250", "12", 250, 12}, Case{"", "3", 250, 3}, Case{"-", "9", 250, 9}, Case{"75", "", 75, 9}}) {
        SCOPED_TRACE(std::string(c.diamonds) + " / " + c.stars);
        debug->B_IptDiamond->SetText(c.diamonds);
        debug->B_IptStar->SetText(c.stars);
        debug->B_BtnCurrency->Press();
        EXPECT_EQ(game->DataManager->JemCount(), c.jem);
        EXPECT_EQ(game->DataManager->StarCount(), c.star);
    }
}

TEST_F(DebugBox, StartsTheTypedGuideAndNothingForAFieldThatIsNotANumber) {
    DebugUI* debug = Open();
    ASSERT_NE(debug, nullptr);
    LogCapture log;
    debug->B_IptGuideID->SetText("");
    debug->B_BtnGuide->Press();
    // Has to run before the second press, whose own line starts the same way.
    for (const std::string& line : log.messages())
        EXPECT_EQ(line.rfind("excute guide", 0), std::string::npos) << "no guide for an empty field";
    debug->B_IptGuideID->SetText("2");
    debug->B_BtnGuide->Press();
    EXPECT_TRUE(log.Contains("excute guide2"));
}

TEST_F(DebugBox, FinishEndsTheLevelThroughItsNormalEnding) {
    DebugUI* debug = Open();
    ASSERT_NE(debug, nullptr);
    // Switched on first, so that finding it off below is the work of the press.
    level->SetEnabled(true);
    debug->B_BtnFinish->Press();
    EXPECT_TRUE(saver->Saver.FinishLevel) << "the next visit starts the room over";
    EXPECT_FALSE(level->enabled()) << "the room takes no more touches";
    EXPECT_FALSE(hud->gameObject()->activeSelf());
    Frames(5);
    EXPECT_EQ(manager->GetPanel(UIName::DebugUI), nullptr) << "the debug closed";
    EXPECT_NE(dynamic_cast<GameEendingUI*>(manager->GetPanel(UIName::GameEendingUI)), nullptr)
        << "the ending screen of a room past the first";
}

}  // namespace
}  // namespace th::test
