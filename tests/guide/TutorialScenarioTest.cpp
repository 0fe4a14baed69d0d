#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "autoplay/PlacementSearch.h"
#include "autoplay/ScreenPoint.h"
#include "flow/BootFixture.h"
#include "fx/Arrowhead.h"
#include "guide/GuideData.h"
#include "guide/GuideManager.h"
#include "guide/LineGuide.h"
#include "home/HomeManager.h"
#include "home/HomeUpgrade.h"
#include "level/boxes/OrganizeBox.h"
#include "level/drag/BaseFunitureRayCast.h"
#include "level/furniture/ObjType.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "platform/input/InputInjector.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "ui/FunitureDisplay.h"
#include "ui/GameEendingUI.h"
#include "ui/HomUI.h"
#include "ui/MaskUI.h"
#include "ui/SteerUI.h"

namespace th::test {
namespace {

// A new player boots the game and is led through the home's first visit and the whole of room 1 by
// the tutorial alone: every tap lands where the tutorial points (its talk box, the lit hole of its
// mask, the arrow, the surfaces its lines name).
class TutorialScenario : public BootFixture {
protected:
    TutorialScenario() { shippedLevels = {1}; }
    void TearDown() override {
        InputInjector::Reset();
        BootFixture::TearDown();
    }

    static UIManager& Ui() { return *UIManager::Instance; }
    static int32_t SubStep() {
        GuideStep* step = GuideManager::Instance().curGuideStep();
        return step ? step->subStepID() : -1;
    }
    static int32_t Guide() { return GuideManager::Instance().curGuideID(); }
    static SteerUI* Talk() {
        auto* talk = dynamic_cast<SteerUI*>(Ui().GetPanel(UIName::SteerUI));
        return talk && talk->isShow ? talk : nullptr;
    }
    static MaskUI* Mask() {
        auto* mask = dynamic_cast<MaskUI*>(Ui().GetPanel(UIName::MaskUI));
        return mask && mask->isShow && mask->gameObject()->activeSelf() ? mask : nullptr;
    }
    static void Touch(void (*what)(int, Vector2), Vector2 at) {
        what(0, at);
        Frames(1);
    }
    static void TapAt(Vector2 at) {
        Touch(InputInjector::TouchDown, at);
        Touch(InputInjector::TouchUp, at);
    }
    // The talk box, once its whole line shows: a tap on it goes on.
    static std::string TapTalk() {
        EXPECT_TRUE(RunUntil([] { return Talk() && Talk()->notice->text == Talk()->_strNotice; }, 900))
            << "sub-step " << SubStep();
        if (!Talk()) return {};
        const std::string line = Talk()->_strNotice;
        std::optional<Vector2> at = ScreenPoint::Of(Talk()->remindsList[1].get(), nullptr);
        EXPECT_TRUE(at.has_value());
        if (at) TapAt(*at);
        EXPECT_TRUE(RunUntil([] { return !Talk(); }, 10)) << "the tap closed the talk box: " << line;
        return line;
    }
    // The lit hole of the mask, once the hand has settled on its target.
    static void TapHole(int32_t subStep) {
        ASSERT_TRUE(RunUntil([subStep] { return Mask() && SubStep() == subStep; }, 900))
            << "no mask at sub-step " << subStep << " (at " << SubStep() << ")";
        Frames(70);  // the mask fades in and follows a moving target twice a second
        std::optional<Vector2> at = ScreenPoint::Of(Mask()->btnGuide.get(), nullptr);
        ASSERT_TRUE(at.has_value());
        TapAt(*at);
        EXPECT_TRUE(RunUntil([subStep] { return SubStep() != subStep; }, 10)) << "the tap went through";
    }

    Vector2 OnScreen(Vector3 world) const { return ScreenPoint::OfWorld(world, level->MainCamera.get()); }
    // Drags the piece so that its drag ray meets the room at `dropScreen` (where the piece lands),
    // picking it up by the middle of its body.
    void Drag(BaseFunitureRayCast& piece, Vector2 dropScreen) {
        const Collider* body = piece.GetCollider();
        ASSERT_NE(body, nullptr);
        // The middle of its body, else just above its foot: where a finger takes it.
        std::optional<Vector2> grip;
        for (Vector2 at :
             {OnScreen(body->bounds().center), OnScreen(piece.transform()->position()) + Vector2(0, 20)}) {
            Touch(InputInjector::TouchDown, at);
            if (level->CurrentRaycastobj.get() == &piece) {
                grip = at;
                break;
            }
            Touch(InputInjector::TouchUp, at);
        }
        ASSERT_TRUE(grip.has_value()) << piece.gameObject()->name() << " cannot be picked";
        Frames(12);
        const Vector3 aim = level->getInputPosion(Vector3(grip->x, grip->y, 0.0f));
        const Vector2 finger = dropScreen - (Vector2(aim.x, aim.y) - *grip);
        Touch(InputInjector::TouchMove, finger + Vector2(3, 0));
        Touch(InputInjector::TouchMove, finger);
        Touch(InputInjector::TouchUp, finger);
        Frames(2);
    }
    // The piece the box has just handed out.
    BaseFunitureRayCast* HandedOut(const std::string& name) const {
        GameObject* go = GameObject::Find(name);
        return go ? go->GetComponent<BaseFunitureRayCast>() : nullptr;
    }
    // Puts the piece on one of the surfaces, trying each surface's points from its middle outwards;
    // true when it stands there.
    bool PutOn(BaseFunitureRayCast& piece, const std::vector<ObjType*>& surfaces) {
        const Vector3 offset = level->DragRayOffset(&piece);
        for (ObjType* surface : surfaces) {
            for (Vector2 drop :
                 PlacementSearch::DropPoints(*surface, *level->MainCamera, {offset.x, offset.y}, 60.0f, 5)) {
                Drag(piece, drop);
                if (piece.CurrentPutObj() == surface) return true;
            }
        }
        return false;
    }
    // A piece taken from the box, put where its line says: on a surface of that kind where it earns
    // its star.
    void PutWhereTheLineSays(const std::string& name) {
        BaseFunitureRayCast* piece = HandedOut(name);
        ASSERT_NE(piece, nullptr) << name;
        ASSERT_TRUE(RunUntil([piece] { return piece->transform()->localScale().x > 0.5f; }, 120));
        EXPECT_TRUE(PutOn(*piece, PlacementSearch::StarSurfaces(*piece, *level->Saver))) << name;
    }
    void TapBox() {
        GameObject* box = GameObject::Find("OrganizeBox");
        ASSERT_NE(box, nullptr);
        TapAt(OnScreen(box->transform()->position() + Vector3(0, 0.3f, 0)));
    }

    // The room's surface of that name.
    ObjType* Surface(const std::string& name) const {
        for (const Ptr<ObjType>& surface : level->Saver->LevelObjTypes)
            if (surface && surface->gameObject()->name() == name) return surface.get();
        return nullptr;
    }
    // Where the pillow goes at the arrow: where the arrow points, or the player's own way.
    enum class Pillow { OnTheBed, OnTheFloor };

    // From the first boot to the room's drag step, the box's hand-out waiting.
    void LeadUpToTheDragStep();
    // From the first boot through room 1 until the box hands out its last piece, the slippers; the
    // guide then waits for the step to be complete.
    void LeadUpToTheSlippers(Pillow pillowGoes = Pillow::OnTheBed);
    // The slippers on the floor; the guide says the room is ready, points at Next, and the ending
    // opens.
    void FinishTheRoom();

    CurrentLevelManager* level = nullptr;
};

void TutorialScenario::LeadUpToTheDragStep() {
    BootToHome();
    ASSERT_EQ(Guide(), 1);
    // The home: what the game is, then the hand on Play.
    EXPECT_NE(TapTalk().find("Welcome to Tidy Haven"), std::string::npos);
    TapHole(102);
    ASSERT_TRUE(RunUntil([] { return InContent("Level1") && CurrentLevelManager::Instance; }));
    level = CurrentLevelManager::Instance.get();
    ASSERT_EQ(Guide(), 2);
    EXPECT_EQ(GuideData().GetDataByID(1)->Finished, 1) << "the home's first visit is saved as done";

    // Furnishing: clear both pieces of clutter, choose the bed, go on.
    EXPECT_NE(TapTalk().find("clear away the clutter"), std::string::npos);
    TapHole(202);
    EXPECT_EQ(GameObject::Find("Room/Laundry"), nullptr);
    TapHole(203);
    EXPECT_EQ(GameObject::Find("Room/CardboardBox"), nullptr);
    EXPECT_NE(TapTalk().find("choose a bed"), std::string::npos);
    TapHole(205);
    EXPECT_NE(GameObject::Find("FunitureDisplay"), nullptr) << "the tray of beds is open";
    TapHole(206);
    EXPECT_GE(level->Saver->Saver.FinishStepCount, level->Saver->Saver.FinishStepTotallCount) << "step done";
    EXPECT_NE(TapTalk().find("Next"), std::string::npos);
    TapHole(208);
    ASSERT_TRUE(
        RunUntil([this] { return level->Saver->Saver.LevelSteep == LevelStep::AddtoNewDragfurniture; }));
}

void TutorialScenario::LeadUpToTheSlippers(Pillow pillowGoes) {
    ASSERT_NO_FATAL_FAILURE(LeadUpToTheDragStep());
    // Unpacking: the hand on the box, the arrow from the pillow to the bed.
    EXPECT_NE(TapTalk().find("Tap the box"), std::string::npos);
    TapHole(210);
    ASSERT_TRUE(RunUntil([] { return SubStep() == 212; }, 120));
    BaseFunitureRayCast* pillow = HandedOut("Pillow");
    ASSERT_NE(pillow, nullptr);
    auto* line = dynamic_cast<LineGuide*>(GuideManager::Instance().curGuideStep()->currentKind());
    ASSERT_NE(line, nullptr);
    Ptr<GameObject> arrow = line->goArrow;
    ASSERT_TRUE(arrow && arrow->activeInHierarchy()) << "the arrow shows";
    ASSERT_TRUE(RunUntil([pillow] { return pillow->transform()->localScale().x > 0.5f; }, 120));
    // The arrow ends over the bed's top: the pillow goes there.
    ObjType* bedTop = level->goGlineEnd ? level->goGlineEnd->GetComponentInParent<ObjType>() : nullptr;
    ASSERT_NE(bedTop, nullptr);
    EXPECT_EQ(bedTop->gameObject()->name(), "BedTop");
    const Vector3 end = arrow->GetComponent<Arrowhead>()->EndTransform->position();
    ASSERT_TRUE(bedTop->GetPlaceCollider()->bounds().Contains(end));
    if (pillowGoes == Pillow::OnTheBed) {
        ASSERT_TRUE(PutOn(*pillow, {bedTop})) << "the pillow is on the bed";
    } else {
        ObjType* floor = Surface("Floor");
        ASSERT_NE(floor, nullptr);
        ASSERT_TRUE(PutOn(*pillow, {floor})) << "the pillow lies on the floor";
    }
    EXPECT_TRUE(RunUntil([] { return SubStep() == 214; }, 30)) << "the arrow's line ended";
    EXPECT_FALSE(arrow) << "the arrow is gone with its line";

    // The rest as the main panel's line says: the desk or the nightstand.
    for (const char* name : {"Books", "AlarmClock", "TableLamp"}) {
        SCOPED_TRACE(name);
        TapBox();
        PutWhereTheLineSays(name);
    }
    TapBox();
    ASSERT_TRUE(RunUntil([] { return SubStep() == 215; }, 120)) << "the slippers' line shows";
    EXPECT_EQ(Talk(), nullptr) << "nothing more to say until the step is complete";
}

void TutorialScenario::FinishTheRoom() {
    // The slippers on the floor, as the line says.
    PutWhereTheLineSays("Slippers");
    EXPECT_NE(TapTalk().find("room is ready"), std::string::npos);
    TapHole(216);
    ASSERT_TRUE(RunUntil([] { return GuideData().GetDataByID(2)->Finished == 1; }, 10));
    EXPECT_EQ(Guide(), 3) << "the home's next guide waits for the home";
    EXPECT_TRUE(RunUntil([] { return Ui().IsPanelShow(UIName::LevelFinishWinUI); }, 600)) << "the ending";
}

TEST_F(TutorialScenario, ANewPlayerIsLedFromTheHomeThroughTheWholeFirstRoom) {
    ASSERT_NO_FATAL_FAILURE(LeadUpToTheSlippers());
    ASSERT_NO_FATAL_FAILURE(FinishTheRoom());
    EXPECT_EQ(Player().LevelStarCount()[1], 3) << "every piece in its right place";

    // Home again through the ending's own button: the first stars unlock the sofa corner.
    auto* ending = dynamic_cast<GameEendingUI*>(Ui().GetPanel(UIName::LevelFinishWinUI));
    ASSERT_NE(ending, nullptr);
    ASSERT_TRUE(RunUntil([ending] { return ending->NoThanks->gameObject()->activeInHierarchy(); }, 600));
    Frames(60);
    std::optional<Vector2> leave = ScreenPoint::Of(ending->NoThanks->gameObject(), nullptr);
    ASSERT_TRUE(leave.has_value());
    TapAt(*leave);
    ASSERT_TRUE(RunUntil(HomeOpen, 1200));
    EXPECT_TRUE(RunUntil([] { return Player().StarCount() == 3; }, 300)) << "the room's stars are paid";
    const int32_t stars = Player().StarCount();
    EXPECT_NE(TapTalk().find("Your stars unlock spots"), std::string::npos);
    TapHole(302);
    auto* screen = dynamic_cast<HomUI*>(Ui().GetPanel(UIName::HomeUI));
    ASSERT_NE(screen, nullptr);
    // The star flies to the spot, which opens its tray of looks; the hand is on the first.
    TapHole(303);
    HomeUpgrade* sofa = HomeManager::Instance->zones().at(1).LstHupd[0].get();
    EXPECT_EQ(sofa->status(), EUpdStatus::seted);
    EXPECT_EQ(Player().StarCount(), stars - 1);
    EXPECT_NE(TapTalk().find("Tap Play"), std::string::npos);
    ASSERT_TRUE(RunUntil([] { return GuideData().GetDataByID(3)->Finished == 1; }, 10));
    EXPECT_EQ(Guide(), 0) << "the tutorial is over";
    EXPECT_FALSE(Mask());
}

TEST_F(TutorialScenario, SlippersPutOnTheBedStillLeadOnToNext) {
    ASSERT_NO_FATAL_FAILURE(LeadUpToTheSlippers());
    // The player goes their own way: the slippers on the bed, not the floor. The step is complete all
    // the same, so the guide says so and points at Next.
    BaseFunitureRayCast* slippers = HandedOut("Slippers");
    ASSERT_NE(slippers, nullptr);
    ASSERT_TRUE(RunUntil([slippers] { return slippers->transform()->localScale().x > 0.5f; }, 120));
    ObjType* bedTop = Surface("BedTop");
    ASSERT_NE(bedTop, nullptr);
    ASSERT_TRUE(PutOn(*slippers, {bedTop})) << "the slippers lie on the bed";
    EXPECT_GE(level->Saver->Saver.FinishStepCount, level->Saver->Saver.FinishStepTotallCount) << "step done";
    EXPECT_NE(TapTalk().find("room is ready"), std::string::npos);
    TapHole(216);
    ASSERT_TRUE(RunUntil([] { return GuideData().GetDataByID(2)->Finished == 1; }, 10));
    EXPECT_TRUE(RunUntil([] { return Ui().IsPanelShow(UIName::LevelFinishWinUI); }, 600)) << "the ending";
    EXPECT_EQ(Player().LevelStarCount()[1], 2) << "the slippers earn no star on the bed";
}

// The player puts the pillow on the floor instead of the bed: the arrow goes with the put and the
// guide leads on through the room; moving the pillow onto the bed later, after the slippers came out,
// earns its star and holds nothing up.
TEST_F(TutorialScenario, APillowPutOnTheFloorStillLeadsOnToNextAndTheEnding) {
    ASSERT_NO_FATAL_FAILURE(LeadUpToTheSlippers(Pillow::OnTheFloor));
    BaseFunitureRayCast* pillow = HandedOut("Pillow");
    ASSERT_NE(pillow, nullptr);
    ASSERT_TRUE(PutOn(*pillow, {Surface("BedTop")})) << "the pillow moved onto the bed";
    EXPECT_EQ(SubStep(), 215) << "the guide still waits for the step to be complete";
    ASSERT_NO_FATAL_FAILURE(FinishTheRoom());
    EXPECT_EQ(Player().LevelStarCount()[1], 3) << "every piece ended in its right place";
}

// The game quit in the drag step and started again on the same data: the room reopens at that step
// and the guide picks up there, at the box, not at the clutter cleared long ago.
TEST_F(TutorialScenario, AResumedDragStepPicksTheGuideUpAtTheBox) {
    ASSERT_NO_FATAL_FAILURE(LeadUpToTheDragStep());
    ASSERT_TRUE(RunUntil([] { return Talk() && SubStep() == 209; }, 120));
    Restart(false);
    SetAdWindow(0.0f);
    SceneManager::LoadScene(0);
    ASSERT_TRUE(RunUntil([] { return InContent("Level1") && CurrentLevelManager::Instance; }));
    level = CurrentLevelManager::Instance.get();
    EXPECT_EQ(level->Saver->Saver.LevelSteep, LevelStep::AddtoNewDragfurniture) << "the room resumed";
    EXPECT_EQ(Guide(), 2);
    EXPECT_NE(TapTalk().find("Tap the box"), std::string::npos) << "at sub-step " << SubStep();
    TapHole(210);
    ASSERT_TRUE(RunUntil([] { return SubStep() == 212; }, 120)) << "the arrow to the bed";
    ASSERT_TRUE(RunUntil([this] { return HandedOut("Pillow") != nullptr; }, 120));
    BaseFunitureRayCast* pillow = HandedOut("Pillow");
    ASSERT_TRUE(RunUntil([pillow] { return pillow->transform()->localScale().x > 0.5f; }, 120));
    ASSERT_TRUE(PutOn(*pillow, {Surface("BedTop")}));
    EXPECT_TRUE(RunUntil([] { return SubStep() == 214; }, 30));
}

}  // namespace
}  // namespace th::test
