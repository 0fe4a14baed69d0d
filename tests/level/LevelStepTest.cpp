/*
 * Exercises the step machine by putting a fresh context into an opened level and starting it at a
 * chosen step with a chosen number of finished actions. Begin, Next and FinishStep then change the
 * saved counters, announce steps through stepEvents and push a HUD refresh, and the tests read all
 * three. The context and the level share the saver's record, so the count has to be set before
 * Begin. Events and refreshes pile up across calls and are cleared wherever a test counts them.
 */
#include <string>
#include <vector>

#include "PlayRoomFixture.h"
#include "platform/render/Outline.h"

namespace th::test {
namespace {

// The step machine over the test level: step 3 needs the bed slot (the lamp slot is filled from the
// start), step 4 the organize box's two pieces.
class LevelStepTest : public PlayRoomFixture {
protected:
    // Open already enters step 3 and reports it, so both recordings are cleared to leave just what
    // the test itself causes.
    void SetUp() override {
        PlayRoomFixture::SetUp();
        Open();
        stepEvents.clear();
        hud->refreshes.clear();
    }

    // A new visit's step machine, started at `step` with `done` actions of it saved.
    std::shared_ptr<LevelContext> Start(LevelStep step, int32_t done) {
        // Set before Begin, which keeps the count and works out the first progress from it: 1 done
        // of 2 in step 4 shows 0.5.
        saver->Saver.FinishStepCount = done;
        auto context = std::make_shared<LevelContext>(level);
        // Handed to the level before Begin, so that later calls made through the level reach this
        // context and not the one Open created.
        level->_context = context;
        context->Begin(step);
        return context;
    }
    LevelStep Current() const { return level->_context->_curStatus->GetStep(); }
    // Needs at least one refresh. The ending sends none, so tests have to leave before calling
    // this for it.
    const LevelUIData& Shown() const { return hud->refreshes.back(); }
    bool ToolsShown() const { return Slot(0)->Button->gameObject()->activeSelf(); }
    bool BoxShown() const { return Get<OrganizeBox>("Box") != nullptr; }
    // A piece that was never flagged may have no outline at all; a missing and a disabled one both
    // count as not flagged.
    bool ChairFlagged() const {
        const Outline* outline = Get("Chair")->GetComponent<Outline>();
        return outline && outline->enabled();
    }
};

// A saved step that no state handles, such as 5, ends up at the ending. Resuming step 4 with both
// actions done also flags the misplaced chair at once, while one action of two does not.
TEST_F(LevelStepTest, BeginEntersTheSavedStepAndAnnouncesIt) {
    struct Case {
        const char* name;
        int32_t step;
        int32_t done;
        LevelStep entered;
        int32_t total;
        float progress;
        bool next, tools, box, flagged, input;
    };
    const Case cases[] = {
        {"a new level", 3, 0, LevelStep::AddtoNewfurniture, 1, 0.0f, false, true, false, false, true},
        {"step 3 done", 3, 1, LevelStep::AddtoNewfurniture, 1, 1.0f, true, true, false, false, true},
        {"resumed at 4 with two done", 4, 2, LevelStep::AddtoNewDragfurniture, 2, 1.0f, true, false, true,
         true, true},
        {"resumed at 4 with one done", 4, 1, LevelStep::AddtoNewDragfurniture, 2, 0.5f, false, false, true,
         false, true},
        {"resumed at the ending", 6, 0, LevelStep::GameEnding, 0, 0.0f, false, false, false, false, false},
        {"a step no state has", 5, 0, LevelStep::GameEnding, 0, 0.0f, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Leave();
        // Leave has just saved the previous row's step; the new folder keeps Open from resuming
        // it.
        folder.emplace();
        Open();
        stepEvents.clear();
        hud->refreshes.clear();
        Start(static_cast<LevelStep>(c.step), c.done);

        EXPECT_EQ(Current(), c.entered);
        EXPECT_EQ(saver->Saver.LevelSteep, c.entered);
        EXPECT_EQ(stepEvents, (std::vector<int32_t>{static_cast<int32_t>(c.entered)}));
        EXPECT_EQ(level->enabled(), c.input);
        if (c.entered == LevelStep::GameEnding) {
            EXPECT_TRUE(hud->refreshes.empty());
            EXPECT_TRUE(level->_context->_queuedStatus.empty());
            // The ending has no HUD refresh to look at, and reading the last one from an empty
            // list would be undefined.
            continue;
        }
        EXPECT_EQ(saver->Saver.FinishStepTotallCount, c.total);
        // Begin keeps the saved count, unlike Next, which sets it back to zero.
        EXPECT_EQ(saver->Saver.FinishStepCount, c.done);
        ASSERT_EQ(hud->refreshes.size(), 1u);
        EXPECT_FLOAT_EQ(Shown().Progress, c.progress);
        EXPECT_EQ(Shown().Step, c.entered);
        EXPECT_EQ(Shown().BStarVis, c.entered == LevelStep::AddtoNewDragfurniture);
        EXPECT_EQ(Shown().NextVis, c.next);
        EXPECT_EQ(ToolsShown(), c.tools);
        EXPECT_EQ(BoxShown(), c.box);
        EXPECT_EQ(ChairFlagged(), c.flagged);
    }
}

TEST_F(LevelStepTest, NextGoesForwardOnlyAndResetsTheCountersOfTheStepLeft) {
    // Starts with one action counted, so the zero expected after the first Next shows a real
    // reset. The leading 3 in each event list comes from this start.
    auto context = Start(LevelStep::AddtoNewfurniture, 1);
    struct Case {
        LevelStep after;
        std::vector<int32_t> events;
        int32_t total;
        bool input;
    };
    const Case cases[] = {
        {LevelStep::AddtoNewDragfurniture, {3, 4}, 2, true},
        {LevelStep::GameEnding, {3, 4, 6}, 0, false},
        {LevelStep::GameEnding, {3, 4, 6}, 0, false},  // past the ending: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.after));
        context->Next();
        EXPECT_EQ(Current(), c.after);
        EXPECT_EQ(saver->Saver.LevelSteep, c.after);
        EXPECT_EQ(stepEvents, c.events);
        EXPECT_EQ(saver->Saver.FinishStepCount, 0);
        EXPECT_EQ(saver->Saver.FinishStepTotallCount, c.total);
        EXPECT_EQ(level->enabled(), c.input);
    }
}

// Step 4 caps the count, so 4 finishes of 2 stay at 2 and show 1.0; step 3 does not, so 3 finishes
// of 1 show 3.0. Begin refreshes once and each finish once more, even when the cap swallows it: 4
// finishes make 5 refreshes.
TEST_F(LevelStepTest, FinishedActionsCountUpToTheTotalOfTheDragStepAndWithoutLimitBefore) {
    struct Case {
        const char* name;
        LevelStep step;
        bool noSlots;
        int finishes;
        int32_t count;
        float progress;
        bool next;
        size_t refreshes;
    };
    const Case cases[] = {
        {"step 3, one action", LevelStep::AddtoNewfurniture, false, 1, 1, 1.0f, true, 2},
        {"step 3 past its total", LevelStep::AddtoNewfurniture, false, 3, 3, 3.0f, true, 4},
        {"step 3 with nothing to do", LevelStep::AddtoNewfurniture, true, 0, 0, 0.0f, true, 1},
        {"step 4, one of two", LevelStep::AddtoNewDragfurniture, false, 1, 1, 0.5f, false, 2},
        {"step 4 past its total", LevelStep::AddtoNewDragfurniture, false, 4, 2, 1.0f, true, 5},
        {"the ending ignores them", LevelStep::GameEnding, false, 2, 0, 0.0f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Leave();
        folder.emplace();
        Open();
        // Emptied before Start, as the total is taken from the slots. With a total of 0, progress
        // must come out as 0 rather than a division by zero, and the next button shows straight
        // away.
        if (c.noSlots) saver->FunitureManagers.clear();
        hud->refreshes.clear();
        Start(c.step, 0);
        for (int i = 0; i < c.finishes; ++i)
            level->FinishStep();
        EXPECT_EQ(saver->Saver.FinishStepCount, c.count);
        EXPECT_EQ(hud->refreshes.size(), c.refreshes);
        if (c.refreshes == 0) continue;
        EXPECT_FLOAT_EQ(Shown().Progress, c.progress);
        EXPECT_EQ(Shown().NextVis, c.next);
    }
}

TEST_F(LevelStepTest, TheEndOfTheDragStepFlagsMisplacedPiecesEachTimeItIsReached) {
    Start(LevelStep::AddtoNewDragfurniture, 1);
    // Clears earlier messages, so the errors counted below come from the flagging passes alone.
    logs.Clear();
    level->FinishStep();  // the total: the chair (standing from the start, earning nothing) is flagged
    EXPECT_TRUE(ChairFlagged());
    // The number of errors one flagging pass logs, used as the unit for the later checks so they
    // do not depend on how many pieces the level has.
    const size_t once = logs.messages(LogLevel::Error).size();
    EXPECT_GE(once, 1u);  // "putobj is null" for pieces that never landed
    level->FinishStep();  // past it: flagged again, by the step and by its refresh
    // One pass from reaching the total plus two from the call past it. If a pass logs 3 errors,
    // the list holds 9 by now.
    EXPECT_EQ(logs.messages(LogLevel::Error).size(), 3 * once);

    // A piece put where it earns its star loses the flag.
    BaseFunitureRayCast* chair = Get("Chair");
    chair->PutOnObj(Get<ObjType>("Floor"));
    chair->SetPutObj(Get<ObjType>("Floor"));
    // A piece that stands from the start earns no star on any surface, so this has to be off for
    // the chair to lose its flag.
    chair->Furniture->ActiveOnGameBegin = false;
    // One piece fewer than in the first pass: the chair now earns its star, and the others are
    // still unplaced.
    EXPECT_EQ(level->ChecknotPlaceObj(), static_cast<int32_t>(once) - 1);
    EXPECT_FALSE(ChairFlagged());
}

}  // namespace
}  // namespace th::test
