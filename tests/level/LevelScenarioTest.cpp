#include <string>
#include <vector>

#include "PlayRoomFixture.h"
#include "platform/serial/JsonUtility.h"
#include "support/MathAsserts.h"

namespace th::test {
namespace {

// The test level played by touches alone, as a player would: clear the clutter, finish the step, take
// the box's pieces one by one and put them on the floor, finish, and come back after the ending.
class LevelScenarioTest : public PlayRoomFixture {
protected:
    void TearDown() override {
        InputInjector::Reset();
        PlayRoomFixture::TearDown();
    }
    void Tap(Vector2 at) {
        Press(at);
        Lift(at);
    }
    // Drags a piece from where it shows to `target` on the floor: the finger stays down and left of
    // the drag point by the level's drag offset for this screen.
    void DragTo(const std::string& piece, Vector3 target) {
        BaseFunitureRayCast* drag = Get(piece);
        ASSERT_NE(drag, nullptr) << piece;
        Press(OnScreen(drag->transform()->position() + Vector3(0, 0.2f, 0)));
        ASSERT_EQ(level->CurrentRaycastobj.get(), drag) << piece;
        Frames(12);
        const Vector3 offset = level->DragRayOffset(drag);
        const Vector2 finger = OnScreen(target) - Vector2(offset.x, offset.y);
        MoveTo(finger + Vector2(2, 0));
        MoveTo(finger);
        Lift(finger);
    }
    static constexpr Vector2 kSockButton{50, 910};
    static constexpr Vector2 kFinishButton{490, 50};
};

TEST_F(LevelScenarioTest, FromTheFirstStepToTheEndingAndBack) {
    Open();
    EXPECT_EQ(stepEvents, (std::vector<int32_t>{3}));

    // Step 3: the sock goes; the step's finish button shows.
    Tap(kSockButton);
    EXPECT_EQ(GameObject::Find("Sock"), nullptr);
    ASSERT_TRUE(hud->refreshes.back().NextVis);
    Tap(kFinishButton);
    EXPECT_EQ(stepEvents, (std::vector<int32_t>{3, 4}));
    ASSERT_NE(Get<OrganizeBox>("Box"), nullptr);

    // Step 4: a tap on the box hands out the book; each put hands out the next piece.
    Tap(OnScreen({-3, 0.3f, -3}));
    Frames(60);  // the pop
    DragTo("Book", {2, 0, 0});
    EXPECT_EQ(saver->Saver.FinishStepCount, 1);
    Frames(60);
    DragTo("Cup", {2.5f, 0, 3.5f});
    EXPECT_EQ(saver->Saver.FinishStepCount, 2);
    EXPECT_EQ(Get<OrganizeBox>("Box"), nullptr);  // emptied: gone
    ObjType* floor = Get<ObjType>("Floor");
    EXPECT_EQ(Get("Book")->CurrentPutObj(), floor);
    ExpectNear(Get("Cup")->transform()->position(), {2.5f, 0, 3.5f}, 1e-3f);
    ASSERT_TRUE(hud->refreshes.back().NextVis);

    // The ending.
    Tap(kFinishButton);
    EXPECT_EQ(stepEvents, (std::vector<int32_t>{3, 4, 6}));
    EXPECT_FALSE(level->enabled());
    Frames(30);
    EXPECT_FLOAT_EQ(MainCamera()->orthographicSize, 8.0f);
    saver->Saver.FinishLevel = true;  // the ending screen's part when the player leaves
    Leave();

    JsonResult<LevelSaver> saved = JsonUtility::FromJson<LevelSaver>(folder->Read(kSaveName).value_or(""));
    ASSERT_TRUE(saved) << saved.error;
    EXPECT_EQ(saved->LevelSteep, LevelStep::GameEnding);
    EXPECT_TRUE(saved->RemoveFunitureManagerss[0].hasRemove);
    EXPECT_EQ(saved->FunMessages[1].FunitureState, FunitureState::Active);
    EXPECT_EQ(saved->FunMessages[1].ParentId, 0);

    // Back again: a fresh start.
    stepEvents.clear();
    Open();
    EXPECT_EQ(stepEvents, (std::vector<int32_t>{3}));
    EXPECT_NE(GameObject::Find("Sock"), nullptr);
    EXPECT_EQ(Get("Book"), nullptr);  // back in its box
    EXPECT_EQ(saver->Saver.FinishStepCount, 0);
}

}  // namespace
}  // namespace th::test
