/*
 * Plays guides through by sending game events and checks the status and number of the current
 * sub-step. A sub-step waits for its trigger, goes into action, and ends on its done condition,
 * which hands over to the next one. As used here, trigger 1 starts at once, 2 answers to
 * EnterScene, 3 to LevelStepChange, 4 to FunitureGet, 5 to GuideButtonClick and 6 to GuideUIShow.
 * Done codes are numbered separately: 1 is GuideButtonClick, 2 FuniturePut, 3 FunitureClick and 4
 * a timer. Tables must be written before the first call to the manager.
 */
#include <gtest/gtest.h>

#include "guide/GuideWorld.h"
#include "level/furniture/MsgFuniturePut.h"
#include "platform/log/LogCapture.h"

namespace th::test {
namespace {

using GuideStepTest = GuideWorld;

// Float talk needs nothing on screen, so these cases watch the step alone.
const std::pair<std::string, std::string> kTalk{"6", "line"};

TEST_F(GuideStepTest, TriggerOneChainsAndOneTapEndsOneSubStepAndStartsTheNext) {
    WriteTables({Guide(1, "[10,11,12,13]")}, {
                                                 Sub(10, {"2", "Level1"}, kTalk, {"1", "Box"}),
                                                 Sub(11, {"5", "Box"}, kTalk, {"1", "Card"}),
                                                 Sub(12, {"5", "Card"}, kTalk, {"2", "Bed"}),
                                                 Sub(13, {"1", ""}, kTalk, {"3", "Pillow"}),
                                             });
    Guides().GetCurGuide();
    // A scene with another name leaves the sub-step waiting in Checking; only "Level1" moves it
    // into action.
    Send(GameEvent::EnterScene, std::string("Home"));
    EXPECT_EQ(Guides().curGuideStep()->currentKind()->Status(), EGuideStatu::Checking);
    Send(GameEvent::EnterScene, std::string("Level1"));
    EXPECT_EQ(Guides().curGuideStep()->currentKind()->Status(), EGuideStatu::action);
    Send(GameEvent::GuideButtonClick, std::string("Box"));  // ends 10, starts 11
    EXPECT_EQ(SubStep(), 11);
    EXPECT_EQ(Guides().curGuideStep()->currentKind()->Status(), EGuideStatu::action);
    Send(GameEvent::GuideButtonClick, std::string("Card"));
    EXPECT_EQ(SubStep(), 12);
    Send(GameEvent::FuniturePut, MsgFuniturePut{"Bed", 4});  // ends 12; 13 starts in the same delivery
    EXPECT_EQ(SubStep(), 13);
    EXPECT_EQ(Guides().curGuideStep()->currentKind()->Status(), EGuideStatu::action);
    // Sub-step 13 is the last in the list, so its done event finishes the whole guide and writes
    // the flag to the saved table.
    Send(GameEvent::FunitureClick, std::string("Pillow"));
    EXPECT_TRUE(Guides().curGuideStep()->Finished());
    EXPECT_EQ(Saved().cfgData.at(0).Finished, 1);
}

TEST_F(GuideStepTest, TriggersCompareTheirCodeAndParameterExactly) {
    struct Case {
        GameEvent event;
        // Holds an int32_t for level steps and a std::string for the other events, matching what
        // each event carries. The number 4 has to match the parameter text "4".
        std::any payload;
        std::pair<std::string, std::string> trigger;
        bool starts;
    };
    const std::vector<Case> cases = {
        {GameEvent::LevelStepChange, int32_t{4}, {"3", "4"}, true},
        {GameEvent::LevelStepChange, int32_t{4}, {"3", "AddtoNewDragfurniture"}, false},
        {GameEvent::FunitureGet, std::string("Pillow"), {"4", "Pillow"}, true},
        {GameEvent::FunitureGet, std::string("Pillow"), {"4", "pillow"}, false},
        {GameEvent::GuideUIShow, std::string("FChooseBedSlot"), {"6", "FChooseBedSlot"}, true},
        {GameEvent::EnterScene, std::string("Level1"), {"3", "Level1"}, false},  // another code space
        {GameEvent::FunitureClick, std::string("Bed"), {"3", "Bed"}, false},     // a done event only
    };
    for (const Case& c : cases) {
        if (&c != &cases.front()) {
            TearDown();
            SetUp();
        }
        // The done tap is never sent, so a sub-step that has started stays in action and its
        // status can still be read afterwards.
        WriteTables({Guide(1, "[10]")}, {Sub(10, c.trigger, kTalk, {"1", "Next"})});
        Guides().GetCurGuide();
        Send(c.event, c.payload);
        const bool started = Guides().curGuideStep()->currentKind()->Status() == EGuideStatu::action;
        EXPECT_EQ(started, c.starts) << c.trigger.first << " " << c.trigger.second;
    }
}

// A put answers to its surface, to the piece on that surface, or to the piece put anywhere.
TEST_F(GuideStepTest, APutEndsASubStepByItsSurfaceItsPieceOrBoth) {
    struct Case {
        // A plain name means the surface, "piece|" the piece on whatever surface, and
        // "piece|surface" both. So "Pillow|BedTop" rejects a pillow put on "Floor", although the
        // piece itself matches.
        std::string done;
        MsgFuniturePut put;
        bool ends;
    };
    const std::vector<Case> cases = {
        {"BedTop", {"BedTop", 1, "Pillow"}, true},
        {"Pillow|", {"Floor", 1, "Pillow"}, true},
        {"Pillow|", {"Floor", 2, "Books"}, false},
        {"Pillow|BedTop", {"BedTop", 1, "Pillow"}, true},
        {"Pillow|BedTop", {"Floor", 1, "Pillow"}, false},
        {"|", {"Floor", 1, ""}, false},  // no piece named: only the surface counts
    };
    for (const Case& c : cases) {
        if (&c != &cases.front()) {
            TearDown();
            SetUp();
        }
        // Sub-step 11 exists only to make the end of 10 visible: its own trigger is never sent, so
        // the guide rests there.
        WriteTables({Guide(1, "[10,11]")},
                    {Sub(10, {"1", ""}, kTalk, {"2", c.done}), Sub(11, {"2", "x"}, kTalk, {"1", "x"})});
        Guides().GetCurGuide();
        Send(GameEvent::FuniturePut, c.put);
        // Compares two booleans, so a put that wrongly ends the sub-step fails just like one that
        // wrongly does not.
        EXPECT_EQ(SubStep() == 11, c.ends) << c.done << " / " << c.put.sPieceName << " on " << c.put.sPutName;
    }
}

TEST_F(GuideStepTest, OnePutEndsOneSubStepThoughTheNextWaitsForTheSamePut) {
    WriteTables({Guide(1, "[10,11]")},
                {Sub(10, {"1", ""}, kTalk, {"2", "BedTop"}), Sub(11, {"1", ""}, kTalk, {"2", "Pillow|"})});
    Guides().GetCurGuide();
    // This put fits both conditions: its surface ends 10, and its piece would end 11, which is in
    // action at once through trigger 1. It must be used up by the first, and the guide needs a
    // second put to finish.
    Send(GameEvent::FuniturePut, MsgFuniturePut{"BedTop", 1, "Pillow"});
    EXPECT_EQ(SubStep(), 11);
    EXPECT_FALSE(Guides().curGuideStep()->Finished());
}

// A level step that a later sub-step opens with moves the guide on to it (a room resumed at that
// step); a step no later sub-step waits for, or the one the current sub-step waits for, moves nothing.
TEST_F(GuideStepTest, ALevelStepALaterSubStepOpensWithCatchesTheGuideUp) {
    WriteTables({Guide(1, "[10,11,12,13]")}, {
                                                 Sub(10, {"2", "Level1"}, kTalk, {"1", "a"}),
                                                 Sub(11, {"1", ""}, kTalk, {"1", "b"}),
                                                 Sub(12, {"3", "4"}, kTalk, {"1", "c"}),
                                                 Sub(13, {"3", "6"}, kTalk, {"1", "d"}),
                                             });
    Guides().GetCurGuide();
    // No sub-step opens with level step 3, so the guide stays at 10.
    Send(GameEvent::LevelStepChange, int32_t{3});
    EXPECT_EQ(SubStep(), 10);
    Send(GameEvent::EnterScene, std::string("Level1"));
    // Jumps from 10 past 11 straight to 12 and starts it, although neither the tap "a" nor the tap
    // "b" was ever sent.
    Send(GameEvent::LevelStepChange, int32_t{4});
    EXPECT_EQ(SubStep(), 12);
    EXPECT_EQ(Guides().curGuideStep()->currentKind()->Status(), EGuideStatu::action);
    Send(GameEvent::LevelStepChange, int32_t{4});  // again: it is where the guide stands
    EXPECT_EQ(SubStep(), 12);
    Send(GameEvent::GuideButtonClick, std::string("c"));
    EXPECT_EQ(SubStep(), 13);
    Send(GameEvent::LevelStepChange, int32_t{4});  // never back
    EXPECT_EQ(SubStep(), 13);
    // Here the event is simply the current sub-step's own trigger, so 13 goes into action in the
    // ordinary way.
    Send(GameEvent::LevelStepChange, int32_t{6});
    EXPECT_EQ(Guides().curGuideStep()->currentKind()->Status(), EGuideStatu::action);
}

TEST_F(GuideStepTest, ADoneEventBeforeTheTriggerIsIgnored) {
    WriteTables({Guide(1, "[10,11]")},
                {Sub(10, {"4", "Pillow"}, kTalk, {"2", "Bed"}), Sub(11, {"2", "x"}, kTalk, {"1", "x"})});
    Guides().GetCurGuide();
    // The sub-step still waits for its trigger, so this put is lost: it is not remembered, and the
    // same put has to be sent again later.
    Send(GameEvent::FuniturePut, MsgFuniturePut{"Bed", 1});
    EXPECT_EQ(SubStep(), 10);
    Send(GameEvent::FunitureGet, std::string("Pillow"));
    // By now the sub-step is in action, but the surface is the wrong one.
    Send(GameEvent::FuniturePut, MsgFuniturePut{"Desk", 1});
    EXPECT_EQ(SubStep(), 10);
    Send(GameEvent::FuniturePut, MsgFuniturePut{"Bed", 1});
    EXPECT_EQ(SubStep(), 11);
}

TEST_F(GuideStepTest, DoneTimersCountWholeSecondsOfGameTime) {
    struct Case {
        std::string seconds;
        int framesBefore;  // frames at 60 per second that must still wait
    };
    // Fractions are cut off: "2.9" counts as 2 seconds, or 120 frames, so frame 119 must still
    // wait. "1" lasts 60 frames, and text that is no number counts as zero and ends almost at
    // once.
    const std::vector<Case> cases = {{"2.9", 119}, {"1", 59}, {"soon", 0}};
    for (const Case& c : cases) {
        if (&c != &cases.front()) {
            TearDown();
            SetUp();
        }
        WriteTables({Guide(1, "[10,11]")},
                    {Sub(10, {"1", ""}, kTalk, {"4", c.seconds}), Sub(11, {"2", "x"}, kTalk, {"1", "x"})});
        Guides().GetCurGuide();
        Frames(c.framesBefore);
        EXPECT_EQ(SubStep(), 10) << c.seconds;
        // Three more frames rather than one leave room for rounding in the summed frame times: 119
        // + 3 = 122, just past the 120 needed.
        Frames(3);
        EXPECT_EQ(SubStep(), 11) << c.seconds;
    }
}

// Play tapped during the home's welcome talk: the home guide's timer and mask must not follow the
// player into the room, and the room's own guide must still start there.
TEST_F(GuideStepTest, AGuideLeftBehindInItsSceneIsPutAwayAndTheNextStartsInTheNewScene) {
    WriteTables({Guide(1, "[10,11]"), Guide(2, "[20,21]")},
                {Sub(10, {"2", "Home"}, kTalk, {"4", "3"}), Sub(11, {"1", ""}, kTalk, {"1", "HomePlay"}),
                 Sub(20, {"2", "Level1"}, kTalk, {"1", "Box"}), Sub(21, {"1", ""}, kTalk, {"1", "Card"})});
    Guides().GetCurGuide();
    Send(GameEvent::EnterScene, std::string("Home"));
    ASSERT_EQ(SubStep(), 10);
    LogCapture log;
    // One event does two jobs: it puts guide 1 away as finished, though neither of its sub-steps
    // was completed, and it triggers sub-step 20 of guide 2, which opens with the same scene.
    Send(GameEvent::EnterScene, std::string("Level1"));
    EXPECT_TRUE(log.Contains("guide 1 left behind in Home at sub-step 10; put away"));
    EXPECT_EQ(Saved().cfgData.at(0).Finished, 1);
    EXPECT_EQ(Saved().cfgData.at(1).Finished, 0);
    ASSERT_EQ(SubStep(), 20);
    EXPECT_EQ(Guides().curGuideStep()->currentKind()->Status(), EGuideStatu::action);
    // 240 frames exceed the 180 of the old timer, so a timer still running would have shown its
    // effect by now.
    Frames(4 * 60);  // the home talk's 3 s timer has nothing left to move on
    EXPECT_EQ(SubStep(), 20);
    Send(GameEvent::GuideButtonClick, std::string("Box"));
    EXPECT_EQ(SubStep(), 21);
}

TEST_F(GuideStepTest, AnEmptyGuideFinishesAtOnceAndAFinishedStepIgnoresEvents) {
    WriteTables({Guide(1, "[]"), Guide(2, "[10]"), Guide(3, "[20]")},
                {Sub(10, {"1", ""}, kTalk, {"1", "Next"}), Sub(20, {"5", "Next"}, kTalk, {"1", "Never"})});
    // Guide 1 has no sub-steps, so this single call finishes it, saves it and goes on to guide 2.
    Guides().GetCurGuide();
    EXPECT_EQ(Saved().cfgData.at(0).Finished, 1) << "the empty guide is done and saved";
    EXPECT_EQ(Guides().curGuideID(), 2);
    // Kept only to be compared with the later step; it is not followed after guide 2 has ended.
    GuideStep* second = Guides().curGuideStep();
    Send(GameEvent::GuideButtonClick, std::string("Next"));
    // Guide 2's last tap finished it; guide 3 was made after that delivery began, so the tap that
    // ended 2 does not start 3's sub-step as well.
    EXPECT_EQ(Guides().curGuideID(), 3);
    EXPECT_NE(Guides().curGuideStep(), second);
    // Status None means that sub-step 20 has not even begun checking, although its trigger is the
    // very tap just sent.
    EXPECT_EQ(Guides().curGuideStep()->currentKind()->Status(), EGuideStatu::None);
}

TEST_F(GuideStepTest, SubStepsWithoutAKindAreSkippedWithOneWarning) {
    // Number 99 has no record in the table, and 11 names action type 8, for which there is no
    // kind. Ending 10 must pass over both and stop at 12.
    WriteTables({Guide(1, "[10,99,11,12]")},
                {Sub(10, {"1", ""}, kTalk, {"1", "Next"}), Sub(11, {"1", ""}, {"8", "?"}, {"1", "x"}),
                 Sub(12, {"5", "Go"}, kTalk, {"1", "Done"})});
    LogCapture log;
    Guides().GetCurGuide();
    Send(GameEvent::GuideButtonClick, std::string("Next"));
    EXPECT_EQ(SubStep(), 12);
    size_t skipped = 0;
    for (const std::string& line : log.messages(LogLevel::Warning))
        skipped += line.find("has no guide kind, skipped") != std::string::npos;
    EXPECT_EQ(skipped, 2u) << "one for the missing record 99, one for the unknown kind of 11";
}

TEST_F(GuideStepTest, ALineWithoutItsSecondPointIsSkippedWhenTriggered) {
    // Action type 3 draws a line and needs two points, but its parameter names just one.
    WriteTables({Guide(1, "[10,11]")}, {Sub(10, {"4", "Pillow"}, {"3", "Pillow"}, {"2", "Bed"}),
                                        Sub(11, {"2", "x"}, kTalk, {"1", "x"})});
    LogCapture log;
    Guides().GetCurGuide();
    // The complaint is logged as soon as the guide starts, yet the sub-step stays current until
    // its trigger arrives.
    EXPECT_TRUE(log.Contains("lineGuide参数不足10"));
    EXPECT_EQ(SubStep(), 10);
    // The trigger alone moves the guide on to 11; the put on "Bed" that would normally end 10 is
    // not needed.
    Send(GameEvent::FunitureGet, std::string("Pillow"));
    EXPECT_EQ(SubStep(), 11);
}

}  // namespace
}  // namespace th::test
