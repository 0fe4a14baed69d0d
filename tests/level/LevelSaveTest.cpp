/*
 * Runs whole level visits against a temporary save folder: Open loads the record and builds the
 * room, a test acts on it, and Leave writes the record back for the next Open. Checks compare the
 * text on disk, the in-memory Saver, the log lines and the scene's state, so saving and restoring
 * are tested from both ends. The second group of tests adds a wallet and works on the
 * furniture-choice slots, whose choices live in the same record. Order matters throughout: the
 * folder, the log and the recorded events have to be reset before the visit they are meant to
 * describe.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "PlayRoomFixture.h"
#include "data/DataManager.h"
#include "platform/core/Application.h"
#include "platform/serial/JsonUtility.h"
#include "support/MathAsserts.h"

namespace th::test {
namespace {

class LevelSaveTest : public PlayRoomFixture {
protected:
    // A missing file becomes a readable placeholder, so a failed comparison shows that nothing was
    // written instead of throwing on an empty optional.
    std::string SavedText() const { return folder->Read(kSaveName).value_or("<no file>"); }
    // Matches a whole message, not a part of one. The list is held in a local so that both
    // iterators come from the same container.
    bool Logged(const std::string& line) const {
        const auto lines = logs.messages();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    std::string SavePath() const { return folder->PathOf(kSaveName); }
};

TEST_F(LevelSaveTest, AFirstVisitWritesNothingUntilTheLevelIsLeftThenOneFreshRecordPerElement) {
    Open();
    Frames(10);
    // This line is logged when Open finds no save. Ten frames later there is still no file, which
    // shows that neither opening nor running the level writes one.
    EXPECT_TRUE(Logged("没有找到保存的数据，初始化新数据"));
    EXPECT_FALSE(folder->Has(kSaveName));

    Leave();
    EXPECT_TRUE(Logged("数据已保存到 " + SavePath()));
    // The lamp slot is filled from the start (its first variant); the chair stands from the start at
    // its authored pose on no surface; the boxed book and cup wait unplaced; step 3 needs the bed.
    EXPECT_EQ(SavedText(),
              "{\"LevelObjTypes\":[],"
              "\"FunitureManagerSaves\":[{\"Id\":0,\"CurrentId\":-1,\"HasBuy\":[]},"
              "{\"Id\":1,\"CurrentId\":0,\"HasBuy\":[]}],"
              "\"RemoveFunitureManagerss\":[{\"Id\":0,\"hasRemove\":false}],"
              "\"BrushManagerSavers\":[{\"Id\":0,\"CurrentId\":0,\"HasBuy\":[0]}],"
              "\"FunMessages\":["
              "{\"Id\":0,\"LocalPosion\":{\"x\":1.0,\"y\":0.0,\"z\":1.5},\"Rotation\":{\"x\":0.0,\"y\":0.0,"
              "\"z\":0.0,\"w\":1.0},"
              "\"FunitureState\":1,\"TypeState\":-1,\"ParentId\":-1},"
              "{\"Id\":1,\"LocalPosion\":{\"x\":0.0,\"y\":0.0,\"z\":0.0},\"Rotation\":{\"x\":0.0,\"y\":0.0,"
              "\"z\":0.0,\"w\":0.0},"
              "\"FunitureState\":0,\"TypeState\":-1,\"ParentId\":-1},"
              "{\"Id\":2,\"LocalPosion\":{\"x\":0.0,\"y\":0.0,\"z\":0.0},\"Rotation\":{\"x\":0.0,\"y\":0.0,"
              "\"z\":0.0,\"w\":0.0},"
              "\"FunitureState\":0,\"TypeState\":-1,\"ParentId\":-1}],"
              "\"StoMessages\":[{\"Id\":0,\"FinishCount\":0,\"Finish\":false}],"
              "\"OrgMessages\":[{\"Id\":0,\"FinishCount\":0}],"
              "\"FinishStepCount\":0,\"FinishStepTotallCount\":1,\"FinishLevel\":false,\"LevelSteep\":3,"
              "\"StarCount\":[]}");
}

// An interrupted drag has no surface to return to, so the piece must not come back in the Drag
// state or where the finger left it. The bed and the sock, changed in the same visit, must come
// back as they were left.
TEST_F(LevelSaveTest, ALevelLeftHalfwayReopensAsItWasAndAPieceLeftMidDragStandsAtItsAuthoredPose) {
    Open();
    BaseFunitureRayCast* chair = Get("Chair");
    Slot(0)->BuyFuniture(1);  // the wallet's answer to a purchase
    // Counts as an action although step 3's total covers just the bed, which is how the count gets
    // to 2 of 1 further down.
    Get<CurrentLevelRemoveFunitureManager>("Sock")->Remove();
    Press(chair, Down({-2, 0, -2}));
    chair->OnDrag(Down({-2, 0, -2}));
    // Guards the premise: if the press had not picked up the chair, the checks after reopening
    // would pass without testing a drag.
    ASSERT_EQ(chair->Message.FunitureState, FunitureState::Drag);
    Leave();

    Open();
    EXPECT_TRUE(Logged("数据已从 " + SavePath() + " 加载"));
    // Looked up again because the earlier pointer belongs to the visit that was left.
    chair = Get("Chair");
    EXPECT_EQ(chair->Message.FunitureState, FunitureState::Active);
    EXPECT_EQ(chair->CurrentPutObj(), nullptr);
    ExpectNear(chair->transform()->position(), {1, 0, 1.5f}, 1e-6f);
    EXPECT_EQ(Slot(0)->ManagerSaver.CurrentId, 1);
    EXPECT_EQ(Slot(0)->ManagerSaver.HasBuy, (std::vector<int32_t>{1}));
    EXPECT_FALSE(Slot(0)->configs[0].obj->activeSelf());
    EXPECT_TRUE(Slot(0)->configs[1].obj->activeSelf());
    // Restoring a choice reports ChangeStateToFinish to the button, whereas a purchase made during
    // play reports ShowFinish.
    EXPECT_EQ(Get<RecordingSlotButton>("BedButton")->calls,
              (std::vector<std::string>{"ChangeStateToFinish"}));
    EXPECT_EQ(GameObject::Find("Sock"), nullptr);  // removed for good: hidden
    EXPECT_EQ(saver->Saver.LevelSteep, LevelStep::AddtoNewfurniture);
    EXPECT_EQ(saver->Saver.FinishStepCount, 2);  // the bed and the sock
    ASSERT_FALSE(hud->refreshes.empty());
    // Two finished actions over a total of one give 2 / 1 = 2.0; progress in step 3 is not capped
    // at 1.
    EXPECT_FLOAT_EQ(hud->refreshes.back().Progress, 2.0f);
    EXPECT_TRUE(hud->refreshes.back().NextVis);
}

TEST_F(LevelSaveTest, AfterTheEndingTheNextVisitStartsOverAtStepThreeWithEveryBoxFull) {
    Open();
    // Each call moves on one step: 3 to 4 here, then 4 to the ending, which has the value 6. No
    // action has to be finished first.
    level->NextStatu();
    ASSERT_EQ(saver->Saver.LevelSteep, LevelStep::AddtoNewDragfurniture);
    level->NextStatu();
    ASSERT_EQ(saver->Saver.LevelSteep, LevelStep::GameEnding);
    saver->Saver.FinishLevel = true;  // the ending screen's part when the player leaves
    Leave();

    // Drops the first visit's announcements, so the list checked below holds just what the second
    // Open announced.
    stepEvents.clear();
    Open();
    EXPECT_TRUE(Logged("关卡已完成，重新初始化数据"));
    EXPECT_EQ(saver->Saver.LevelSteep, LevelStep::AddtoNewfurniture);
    EXPECT_FALSE(saver->Saver.FinishLevel);
    EXPECT_EQ(stepEvents, (std::vector<int32_t>{3}));
    EXPECT_EQ(Get<OrganizeBox>("Box"), nullptr);  // hidden during step 3
    level->NextStatu();
    // The lookup finds the box now that step 4 has shown it. Both of its pieces, the book and the
    // cup, are waiting again, hence 2.
    OrganizeBox* box = Get<OrganizeBox>("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetNotActiveCount(), 2);
}

// Two kinds of mismatch are covered. Text that cannot be read is kept under a second name and the
// level starts fresh; text that reads but has too few or too many records is used as far as it
// goes, topped up where short and left uncut where long.
TEST_F(LevelSaveTest, SavesThatDoNotMatchTheLevelStartItWithoutLosingWhatTheyHold) {
    struct Case {
        const char* name;
        std::string text;
        bool unreadable;
        bool warns;
        int32_t chairParent;  // -1: the chair stands at its authored pose
    };
    // The position is relative to the surface named by ParentId: local y 0.05 on surface 0 must
    // come out as world y 0 in the check below.
    const std::string chairOnFloor =
        "{\"Id\":0,\"LocalPosion\":{\"x\":2,\"y\":0.05,\"z\":-1},\"Rotation\":{\"x\":0,\"y\":0,\"z\":0,\"w\":"
        "1},"
        "\"FunitureState\":1,\"TypeState\":-1,\"ParentId\":0}";
    const Case cases[] = {
        {"not JSON", "{\"FunMessages\":[", true, false, -1},
        {"a field of the wrong type", "{\"FinishStepCount\":\"two\"}", true, false, -1},
        {"fewer records than elements", "{\"FunMessages\":[" + chairOnFloor + "],\"LevelSteep\":3}", false,
         true, 0},
        {"more records than elements",
         "{\"FunMessages\":[" + chairOnFloor + "," + chairOnFloor + "," + chairOnFloor + "," + chairOnFloor +
             "],\"FunitureManagerSaves\":[{},{},{}],\"RemoveFunitureManagerss\":[{}],"
             "\"BrushManagerSavers\":[{}],\"StoMessages\":[{}],\"OrgMessages\":[{}],\"LevelSteep\":3}",
         false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so a save or a .corrupt copy from the case before cannot
        // satisfy the checks. The text must be in place before Open, which reads it.
        folder.emplace();
        ASSERT_TRUE(folder->Write(kSaveName, c.text));
        logs.Clear();
        Open();
        EXPECT_EQ(folder->Has(std::string(kSaveName) + ".corrupt"), c.unreadable);
        // Exactly one error for unreadable text and none for a mere count mismatch; a shortage of
        // records is a warning, and a surplus is silent.
        EXPECT_EQ(logs.messages(LogLevel::Error).size(), c.unreadable ? 1u : 0u);
        EXPECT_EQ(Warnings().size(), c.warns ? 1u : 0u) << ::testing::PrintToString(Warnings());
        // The level has two slots. The case with three slot records keeps all three, while the
        // others are filled up to two.
        EXPECT_EQ(saver->Saver.FunitureManagerSaves.size(),
                  c.text.find("[{},{},{}]") != std::string::npos ? 3u : 2u);
        EXPECT_EQ(saver->Saver.LevelSteep, LevelStep::AddtoNewfurniture);
        BaseFunitureRayCast* chair = Get("Chair");
        ObjType* floor = Get<ObjType>("Floor");
        // Parent 0 puts the chair back on the floor; in the unreadable cases the record is gone
        // and the chair stands on no surface.
        EXPECT_EQ(chair->CurrentPutObj(), c.chairParent == 0 ? floor : nullptr);
        if (c.chairParent == 0) {
            ExpectNear(chair->transform()->position(), {2, 0, -1}, 1e-5f);
        }
        Leave();
        // What was written back reads again and holds a record for every element.
        JsonResult<LevelSaver> again = JsonUtility::FromJson<LevelSaver>(SavedText());
        ASSERT_TRUE(again) << again.error;
        // At least, not exactly: the surplus case carries four piece records for three pieces, and
        // the extra one may survive the round trip.
        EXPECT_GE(again->FunMessages.size(), 3u);
        EXPECT_GE(again->FunitureManagerSaves.size(), 2u);
    }
}

// The test flag holds back the save on pause but not the one on quit, so the third row expects a
// file although the flag is set.
TEST_F(LevelSaveTest, PauseAndQuitSaveTheLevelExceptAPauseInATestWorld) {
    struct Case {
        const char* name;
        bool testWorld;
        bool quit;
        bool saved;
    };
    const Case cases[] = {
        {"pause in a test world", true, false, false},
        {"pause", false, false, true},
        {"quit in a test world", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.emplace();
        Open();
        GameManager::Instance->test = c.testWorld;
        if (c.quit) {
            Engine::SendApplicationQuit();
        } else {
            // Paused and resumed at once, so the application is not left paused for the next case.
            Application::SetPaused(true);
            Application::SetPaused(false);
        }
        // Checked before Leave, because Leave writes the save itself and would hide whether the
        // pause or quit had done so.
        EXPECT_EQ(folder->Has(kSaveName), c.saved);
        // Put back to the test world that the other cases and the shared fixture run in.
        GameManager::Instance->test = true;
        Leave();
    }
}

// ---- furniture-choice slots and clutter ----

class FurnitureSlotTest : public PlayRoomFixture {
protected:
    // The wallet is attached and loaded before Open, so the level starts with its balance in
    // place.
    void SetUp() override {
        PlayRoomFixture::SetUp();
        GameObject* gm = GameManager::Instance->gameObject();
        wallet = gm->AddComponent<DataManager>();
        GameManager::Instance->DataManager = wallet;
        wallet->LoadData();
        Open();
    }
    // A component of the GameManager object, which owns it; the pointer is just for reaching it
    // from the tests.
    DataManager* wallet = nullptr;
};

// Where the choice comes from depends on the row: the saved id, the variant set in the scene when
// nothing is saved, or variant 0 for a slot filled from the start. That last kind also hides its
// button, since there is nothing left to choose.
TEST_F(FurnitureSlotTest, ASlotRestoresItsChoiceFromItsRecord) {
    CurrentLevelFunitureManager* slot = Slot(0);
    auto* button = Get<RecordingSlotButton>("BedButton");
    GameObject* bedA = slot->configs[0].obj.get();
    struct Case {
        const char* name;
        int32_t saved;
        bool authoredB;  // CurrentFuniture set to the second variant in the scene
        bool fromStart;
        int32_t current;
        bool aShown, bShown, finished, buttonShown;
    };
    const Case cases[] = {
        {"nothing chosen", -1, false, false, -1, false, false, false, true},
        {"chosen before", 1, false, false, 1, false, true, true, true},
        {"preselected in the scene", -1, true, false, 1, false, true, true, true},
        {"filled from the start", -1, false, true, 0, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same slot is initialised again for every row, so the recorded calls and the button's
        // visibility from the row before have to be undone first.
        button->calls.clear();
        button->gameObject()->SetActive(true);
        slot->IsActiveBeginGame = c.fromStart;
        // The empty pointer clears a preselection left by an earlier row; otherwise the last row
        // would still carry variant 1.
        slot->CurrentFuniture = c.authoredB ? slot->configs[1].obj : Ptr<GameObject>();
        FunitureManagerSaver record;
        record.CurrentId = c.saved;
        slot->Init(record);
        EXPECT_EQ(slot->ManagerSaver.CurrentId, c.current);
        EXPECT_EQ(bedA->activeSelf(), c.aShown);
        EXPECT_EQ(slot->configs[1].obj->activeSelf(), c.bShown);
        EXPECT_EQ(button->calls.size(), c.finished ? 1u : 0u);
        EXPECT_EQ(button->gameObject()->activeSelf(), c.buttonShown);
        // Hiding the button must not hide the slot, whose object holds the furniture on show.
        EXPECT_TRUE(slot->gameObject()->activeSelf());
    }
}

TEST_F(FurnitureSlotTest, OnlyTheFirstPurchaseIsAnActionAndBoughtVariantsSwitchForFree) {
    CurrentLevelFunitureManager* slot = Slot(0);
    // Seven covers the first price of 5 and leaves 2, too little to pay it again. The later return
    // to variant 0 can therefore succeed only if it is free.
    wallet->SetJemCount(7);
    slot->Open(0);  // 5 diamonds
    EXPECT_EQ(wallet->JemCount(), 2);
    EXPECT_EQ(saver->Saver.FinishStepCount, 1);
    EXPECT_EQ(slot->ManagerSaver.CurrentId, 0);
    EXPECT_EQ(slot->CurrentFuniture.get(), GameObject::Find("BedA"));
    // The scale is animated after a purchase, so full size is checked once the frames have run.
    Frames(40);  // the pop-in
    ExpectNear(GameObject::Find("BedA")->transform()->localScale(), {1, 1, 1}, 1e-6f);

    slot->Open(1);  // free, but still a purchase
    EXPECT_EQ(slot->ManagerSaver.HasBuy, (std::vector<int32_t>{0, 1}));
    // Still 1: the slot was already filled, so buying another variant extends HasBuy but does not
    // count as a second action of the step.
    EXPECT_EQ(saver->Saver.FinishStepCount, 1);
    EXPECT_FALSE(GameObject::Find("BedA"));
    slot->Open(0);  // bought: no payment
    EXPECT_EQ(wallet->JemCount(), 2);
    EXPECT_EQ(slot->ManagerSaver.CurrentId, 0);
    EXPECT_EQ(Get<RecordingSlotButton>("BedButton")->calls,
              (std::vector<std::string>{"ShowFinish", "ShowFinish", "ShowFinish"}));
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), LevelServices::Sound::Click), 3);

    slot->Open(7);  // no such variant
    EXPECT_EQ(slot->ManagerSaver.CurrentId, 0);
    // One error in the whole test, so the unknown index is reported while the three valid choices
    // logged none.
    EXPECT_EQ(logs.messages(LogLevel::Error).size(), 1u);
}

// With 4 diamonds against a price of 5, the refusal must come before any change: no variant
// recorded, no action counted and no diamonds taken.
TEST_F(FurnitureSlotTest, ARefusedPurchaseChangesNothing) {
    wallet->SetJemCount(4);
    Slot(0)->Open(0);
    EXPECT_TRUE(Slot(0)->ManagerSaver.HasBuy.empty());
    EXPECT_EQ(Slot(0)->ManagerSaver.CurrentId, -1);
    EXPECT_EQ(saver->Saver.FinishStepCount, 0);
    EXPECT_EQ(wallet->JemCount(), 4);
}

TEST_F(FurnitureSlotTest, TheRoomsToolsShowInStepThreeOnly) {
    // Fetched during step 3, while the objects are showing, because the lookup does not return
    // hidden ones. The pointers stay usable after the step change.
    GameObject* bedButton = GameObject::Find("BedSlot/BedButton");
    GameObject* paint = GameObject::Find("Paint");
    ASSERT_NE(bedButton, nullptr);
    EXPECT_FALSE(GameObject::Find("LampSlot/LampButton"));  // filled from the start: no button
    level->NextStatu();
    EXPECT_FALSE(bedButton->activeSelf());
    EXPECT_FALSE(paint->activeSelf());
    EXPECT_FALSE(GameObject::Find("LampSlot/LampButton"));
}

}  // namespace
}  // namespace th::test
