#include <gtest/gtest.h>

#include <string>

#include "flow/BootFixture.h"
#include "guide/GuideManager.h"
#include "level/drag/BaseFunitureRayCast.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelRemoveFunitureManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "platform/input/InputInjector.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

using namespace th;

namespace {

// The game booted into its first room, the shipped "Level1" scene, and played there by touches.
class LevelBootTest : public test::BootFixture {
protected:
    LevelBootTest() { shippedLevels = {1}; }
    void TearDown() override {
        GameManager::launchLevel = 0;
        InputInjector::Reset();
        BootFixture::TearDown();
    }

    void Boot() {
        SetAdWindow(0.0f);
        SceneManager::LoadScene(0);
        ASSERT_TRUE(RunUntil([] { return InContent("Level1") && CurrentLevelManager::Instance; }));
        Frames(2);
        level = CurrentLevelManager::Instance.get();
    }
    Vector2 OnScreen(GameObject* go) const {
        Vector3 p = level->MainCamera->WorldToScreenPoint(go->transform()->position());
        return Vector2(p.x, p.y);
    }
    static void Touch(void (*what)(int, Vector2), Vector2 at) {
        what(0, at);
        Frames(1);
    }
    LevelSaver ReadLevelSave() const {
        JsonResult<LevelSaver> save =
            JsonUtility::FromJson<LevelSaver>(folder->Read("Level1_save.json").value_or(""));
        EXPECT_TRUE(save) << save.error;
        return save ? *save : LevelSaver{};
    }

    CurrentLevelManager* level = nullptr;
};

TEST_F(LevelBootTest, TheLaunchFlagOpensTheRoomThroughTheLevelTable) {
    GameManager::launchLevel = 1;
    Boot();
    EXPECT_EQ(Player().CurrentLevelId(), 1);
    EXPECT_EQ(Active(), "Level1");
    EXPECT_EQ(level->Saver->gameObject()->name(), "Level1");
    EXPECT_EQ(level->Saver->Saver.LevelSteep, LevelStep::AddtoNewfurniture);
    EXPECT_EQ(level->Saver->DragFuniture.size(), 12u);  // seven standing pieces, five in the box
    EXPECT_EQ(Camera::main(), level->MainCamera.get());
    EXPECT_EQ(GameManager::launchLevel, 0);  // taken once
}

TEST_F(LevelBootTest, AnUnknownLaunchLevelOpensTheHome) {
    GameManager::launchLevel = 77;
    LogCapture log;
    SetAdWindow(0.0f);
    SceneManager::LoadScene(0);
    ASSERT_TRUE(RunUntil(HomeOpen));
    // Reported once. (Other error lines may come by then: the ads log each paid impression's
    // revenue report at error level, and the banner pays whenever the test network has filled it.)
    int reported = 0;
    for (const std::string& line : log.messages(LogLevel::Error))
        if (line.rfind("--level 77: no such level", 0) == 0) ++reported;
    EXPECT_EQ(reported, 1) << ::testing::PrintToString(log.messages(LogLevel::Error));
}

TEST_F(LevelBootTest, TouchesClearTheClutterAndMoveAPieceAndTheRoomReopensAsLeft) {
    GameManager::launchLevel = 1;
    Boot();
    // The laundry's button, then the chair dragged to the middle of the room (the drag point is up
    // and right of the finger by the level's drag offset for this screen).
    const Vector2 button = OnScreen(GameObject::Find("Room/Laundry/RemoveButton"));
    Touch(InputInjector::TouchDown, button);
    Touch(InputInjector::TouchUp, button);
    EXPECT_EQ(GameObject::Find("Room/Laundry"), nullptr);
    EXPECT_EQ(level->Saver->Saver.FinishStepCount, 1);

    BaseFunitureRayCast* chair = GameObject::Find("Room/Chair")->GetComponent<BaseFunitureRayCast>();
    Touch(InputInjector::TouchDown, OnScreen(chair->gameObject()) + Vector2(0, 20));
    ASSERT_EQ(level->CurrentRaycastobj.get(), chair);
    Frames(12);
    const Vector3 target(0.5f, 0, -1.5f);
    Vector3 p = level->MainCamera->WorldToScreenPoint(target);
    const Vector3 offset = level->DragRayOffset(chair);
    const Vector2 finger = Vector2(p.x, p.y) - Vector2(offset.x, offset.y);
    Touch(InputInjector::TouchMove, finger + Vector2(3, 0));
    Touch(InputInjector::TouchMove, finger);
    Touch(InputInjector::TouchUp, finger);
    EXPECT_EQ(chair->Message.ParentId, 0);  // on the floor
    EXPECT_NEAR(chair->transform()->position().x, target.x, 0.05f);
    EXPECT_NEAR(chair->transform()->position().z, target.z, 0.05f);

    // Back home: the room is saved as it was left.
    LevelManager::Instance().OpenHome().Forget();
    ASSERT_TRUE(RunUntil(HomeOpen));
    LevelSaver saved = ReadLevelSave();
    ASSERT_EQ(saved.RemoveFunitureManagerss.size(), 2u);
    EXPECT_TRUE(saved.RemoveFunitureManagerss[0].hasRemove);
    EXPECT_EQ(saved.FunMessages[3].ParentId, 0);

    // A later launch resumes the level in progress, restored.
    Restart(false);
    Boot();
    EXPECT_EQ(GameObject::Find("Room/Laundry"), nullptr);
    EXPECT_NE(GameObject::Find("Room/CardboardBox"), nullptr);
    chair = level->Saver->DragFuniture[3].get();
    EXPECT_NEAR(chair->transform()->position().x, target.x, 0.05f);
    EXPECT_EQ(level->Saver->Saver.FinishStepCount, 1);
}

TEST_F(LevelBootTest, ANewPlayersPlayButtonLeadsIntoTheRoom) {
    BootToHome();
    LevelManager::Instance().CloseHome();
    auto play = LevelManager::Instance().ReturenToMap();
    ASSERT_TRUE(Finish(play));
    ASSERT_TRUE(RunUntil([] { return CurrentLevelManager::Instance; }));
    EXPECT_TRUE(InContent("Level1"));
    EXPECT_NE(GameObject::Find("Room/BedSlot/BedTeal"), nullptr);  // preselected in the room
}

// Play tapped while the home's first-visit talk still shows: in the room nothing of the home is left
// (screen, talk box, the mask the home guide would have put on Play), the room's own guide starts,
// and a tap on the bed's slot button opens the tray.
TEST_F(LevelBootTest, PlayTappedDuringTheHomesWelcomeTalkLeavesNothingOfTheHomeOverTheRoom) {
    BootToHome();
    UIManager* ui = UIManager::Instance.get();
    ASSERT_TRUE(RunUntil([ui] { return ui->IsPanelShow(UIName::SteerUI); }));
    GameObject* play = GameObject::Find("PlayBtn");
    ASSERT_NE(play, nullptr);
    Vector3 corners[4];
    play->GetComponent<RectTransform>()->GetWorldCorners(corners);
    const Vector2 at =
        RectTransformUtility::WorldToScreenPoint(ui->UIcamera.get(), (corners[0] + corners[2]) * 0.5f);
    Touch(InputInjector::TouchDown, at);
    Touch(InputInjector::TouchUp, at);
    ASSERT_TRUE(RunUntil([] { return InContent("Level1") && CurrentLevelManager::Instance; }));
    level = CurrentLevelManager::Instance.get();
    Frames(4 * 60);  // past the end of the home talk's timer
    EXPECT_FALSE(ui->IsPanelShow(UIName::HomeUI));
    EXPECT_FALSE(ui->IsPanelShow(UIName::MaskUI));
    ASSERT_TRUE(ui->IsPanelShow(UIName::SteerUI));  // the room's first line
    // The room's guide runs: its welcome line waits for the player's tap on it.
    EXPECT_EQ(GuideManager::Instance().curGuideStep()->subStepID(), 201);
    EXPECT_EQ(GameObject::Find("FunitureDisplay"), nullptr);
    const Vector2 slot = OnScreen(GameObject::Find("Room/BedSlot/BedButton"));
    Touch(InputInjector::TouchDown, slot);
    Touch(InputInjector::TouchUp, slot);
    Frames(2);
    EXPECT_NE(GameObject::Find("FunitureDisplay"), nullptr);
}

}  // namespace
