/*
 * Drives the guide manager through its public calls and game events, then checks which guide and
 * sub-step run, what has been saved, and which objects are found under a key. A test writes its
 * tables first, since the manager loads them when it is first used; then it starts a guide through
 * Init, GetCurGuide or a request by number, and sends events. Saved progress is read afresh from
 * the data folder, while the running sub-step comes from the live manager.
 */
#include <gtest/gtest.h>

#include "config/GlobalFunc.h"
#include "guide/GuideBind.h"
#include "guide/GuideWorld.h"
#include "platform/core/Object.h"
#include "platform/log/LogCapture.h"
#include "platform/storage/File.h"

namespace th::test {
namespace {

using GuideManagerTest = GuideWorld;

// A talk line in the main panel's bubble, ended by a tap on "Next".
SubGuideConfig Line(int32_t id, std::pair<std::string, std::string> trigger = {"1", ""}) {
    // The default trigger waits for no event, so a guide made of such lines is ready for its tap
    // as soon as it starts.
    return GuideWorld::Sub(id, trigger, {"6", "line"}, {"1", "Next"});
}

TEST_F(GuideManagerTest, InitStartsTheFirstUnfinishedGuideInTableOrder) {
    struct Case {
        std::vector<int32_t> finished;
        int32_t started;
    };
    // Each row lists the finished flags of guides 1, 2 and 3 and the guide expected to start. The
    // middle row shows that an unfinished guide 1 wins over guide 3; the last expects 0, meaning
    // no guide at all.
    const std::vector<Case> cases = {{{1, 1, 0}, 3}, {{0, 1, 0}, 1}, {{1, 1, 1}, 0}};
    for (const Case& c : cases) {
        // Comparing addresses finds the first case, whose set-up the test framework has already
        // done. This works only because the loop variable is a reference into the list.
        if (&c != &cases.front()) {  // each case starts a fresh game
            TearDown();
            SetUp();
        }
        std::vector<GuideConfig> guides;
        // Guide numbers start at 1 and each guide owns one sub-step: index 2 gives guide 3 with
        // the list "[30]".
        for (size_t i = 0; i < c.finished.size(); ++i)
            guides.push_back(
                Guide(static_cast<int32_t>(i + 1), "[" + std::to_string(10 * (i + 1)) + "]", c.finished[i]));
        WriteTables(guides, {Line(10), Line(20), Line(30)});
        Task<void> init = Guides().Init();
        Frames(3);
        ASSERT_TRUE(init.IsCompleted());
        EXPECT_EQ(Guides().curGuideID(), c.started);
        // With no guide running there is no step object, which SubStep reports as -1.
        EXPECT_EQ(SubStep(), c.started == 0 ? -1 : 10 * c.started);
    }
}

TEST_F(GuideManagerTest, AFinishedGuideIsSavedWholeAndSkippedAtTheNextStart) {
    WriteTables({Guide(1, "[10]"), Guide(2, "[20]")}, {Line(10), Line(20)});
    Guides().GetCurGuide();
    Send(GameEvent::GuideButtonClick, std::string("Next"));
    // Guide 2 follows at once and waits for its own tap.
    EXPECT_EQ(Guides().curGuideID(), 2);
    EXPECT_EQ(SubStep(), 20);
    // Builds a new table from the data folder, so the checks below see what was really written and
    // not the manager's memory.
    GuideData saved = Saved();
    ASSERT_EQ(saved.cfgData.size(), 2u);
    EXPECT_EQ(saved.cfgData[0].Finished, 1);
    EXPECT_EQ(saved.cfgData[0].GuiName, "Guide1");
    EXPECT_EQ(saved.cfgData[1].Finished, 0);
    EXPECT_EQ(saved.GetCurGuideID(), 2) << "the next start begins with guide 2";
}

TEST_F(GuideManagerTest, AnUnreadableSavedTableIsKeptAsideAndTheBuiltInTableUsed) {
    const std::string path = CfgFiles::OverridePath(GuideData::kName);
    // The text breaks off in the middle of a record, so it cannot be parsed.
    ASSERT_TRUE(File::WriteAllText(path, "{\"cfgData\": [ {\"ID\": 1,"));
    LogCapture log;
    GuideData table;
    EXPECT_FALSE(table.cfgData.empty()) << "the shipped tutorial";
    EXPECT_TRUE(File::Exists(path + ".corrupt"));
}

TEST_F(GuideManagerTest, ARequestWhileAGuideRunsIsRefusedUntilItHasFinished) {
    // Guide 5 carries the finished flag from the start, so its refusal below can only come from
    // guide 3 still running.
    WriteTables({Guide(3, "[10]"), Guide(5, "[20]", 1)}, {Line(10), Line(20)});
    LogCapture log;
    Guides().guide(3);
    Guides().guide(5);
    EXPECT_TRUE(log.Contains("guide5 not finished"));
    EXPECT_TRUE(log.Contains("excute guide5"));
    EXPECT_EQ(SubStep(), 10) << "guide 3 goes on";
    // No table row has this number; such a request must leave the running guide untouched.
    Guides().guide(77);
    EXPECT_EQ(SubStep(), 10);

    Send(GameEvent::GuideButtonClick, std::string("Next"));
    // Guide 5 was finished before; the debug box may run it again from its first sub-step.
    log.Clear();
    Guides().guide(5);
    EXPECT_FALSE(log.Contains("guide5 not finished"));
    EXPECT_EQ(SubStep(), 20);
}

TEST_F(GuideManagerTest, BindingsRegisterUnderTheirKeyAndReKeyFromTheBase) {
    WriteTables({}, {});
    GameObject* card = GameObject::Create("Card");
    auto* bind = card->AddComponent<GuideBind>();
    bind->BindBtn = "FChoose";
    bind->bReBind = true;
    Frames(1);
    EXPECT_EQ(Guides().GetGuideObj("FChoose"), nullptr) << "re-bound bindings wait for their value";
    bind->SetGuideValue("BedTeal");
    // The second value replaces the first: the key becomes "FChoose" plus "BedCoral", not
    // "FChooseBedTealBedCoral", and the old key is dropped.
    bind->SetGuideValue("BedCoral");
    EXPECT_EQ(Guides().GetGuideObj("FChooseBedTeal"), nullptr);
    EXPECT_EQ(Guides().GetGuideObj("FChooseBedCoral"), card);

    GameObject* other = GameObject::Create("Other");
    Guides().AddGuideBtn("FChooseBedCoral", other);
    EXPECT_EQ(Guides().GetGuideObj("FChooseBedCoral"), other) << "the later registration wins";
    // Destroys the object at once, so the lookup can be checked without running another frame.
    Object::DestroyImmediate(other);
    EXPECT_EQ(Guides().GetGuideObj("FChooseBedCoral"), nullptr) << "a destroyed object is absent";
}

TEST_F(GuideManagerTest, ABoundButtonReportsItsKeyWhenClicked) {
    WriteTables({}, {});
    GameObject* go = GameObject::Create("Play");
    auto* button = go->AddComponent<Button>();
    auto* bind = go->AddComponent<GuideBind>();
    bind->BindBtn = "HomePlay";
    // The binding takes effect only once a frame has run, so the press has to come after it.
    Frames(1);
    EXPECT_EQ(Guides().GetGuideObj("HomePlay"), go);
    std::vector<std::string> keys;
    int receiver = 0;
    GlobalFunc::A(GameEvent::GuideButtonClick, ActionGameEvent(&receiver, "keys", [&](const std::any& key) {
                      // The cast throws if the payload is anything but a std::string, so this also
                      // pins the payload's type.
                      keys.push_back(std::any_cast<std::string>(key));
                  }));
    button->Press();
    EXPECT_EQ(keys, std::vector<std::string>{"HomePlay"});
}

}  // namespace
}  // namespace th::test
