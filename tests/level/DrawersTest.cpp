/*
 * Checks a sliding drawer: a tap opens or closes it over several frames, and the surface inside
 * can be hit by the drag ray only after it has fully opened. Tap starts the move, Frames lets it
 * run, and the tests then read the pose, DrawerState and the saved Message. DrawerState and
 * TypeState change at the tap, while the inside's collider waits for the end of the move. Most
 * tests call Init first, as it puts the drawer into its closed starting state.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "level/drag/DrawersRaycast.h"
#include "level/drag/Raycaster.h"
#include "platform/render/Outline.h"
#include "platform/serial/JsonUtility.h"
#include "support/MathAsserts.h"

namespace th::test {
namespace {

using Sound = LevelServices::Sound;

const Vector3 kClosed(0, 0.5f, 0);
// Differs from the closed pose by 0.8 on z, the full way of a move.
const Vector3 kOpen(0, 0.5f, 0.8f);
const Vector3 kDrawerSize(1, 0.4f, 1);
constexpr int kMoveFrames = 40;  // longer than a move of 0.5 s at 60 frames a second

// A drawer of a chest (its collider 1 x 0.4 x 1 from y 0.5) sliding 0.8 along +z, with a surface
// inside (top at 0.6) and a cup lying on it.
class DrawersTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        floor = Surface("Floor", Type::地面, {0, -0.05f, 0}, {40, 0.1f, 40});
        drawer = MakeDrawer("Drawer");
        inside = drawer->DrawerObjs.front().get();
        cup = Piece("Cup", {0.2f, 0.2f, 0.2f}, {0, 0.6f, 0});
        // The cup is stood on the inside surface, which hangs under the drawer, so it must travel
        // with it.
        Stand(cup, inside);
    }

    // Drawers further along x stand side by side.
    DrawersRaycast* MakeDrawer(const std::string& name, float x = 0) {
        const Vector3 across(x, 0, 0);
        DrawersRaycast* made = Piece<DrawersRaycast>(name, kDrawerSize, kClosed + across);
        // Both end poses are shifted by x as well; otherwise a drawer built further along would
        // slide back to x 0.
        made->initPosion = kClosed + across;
        made->targetPosion = kOpen + across;
        made->DrawerObjs.emplace_back(Surface(name + "Inside", Type::桌子的柜子, Vector3(x, 0.55f, 0),
                                              {0.9f, 0.1f, 0.9f}, made->transform()));
        return made;
    }

    // What a ray straight down at the point hits on the layer of the surfaces.
    static const Collider* SurfaceHit(Vector3 at) {
        Raycaster raycaster;
        raycaster.Ray = Down(at);
        // Null when the ray meets nothing. The drawer's own body is not on this layer, so a closed
        // drawer yields the floor below it.
        return raycaster.Raycast() ? raycaster.RaycastHitRasult.collider.get() : nullptr;
    }

    // A press and release with no OnDrag between them; the true given to EndDrag marks it as a
    // tap, where the drags pass false.
    void Tap(DrawersRaycast* piece) {
        piece->BeginDrag(Down(piece->transform()->position()));
        piece->EndDrag(true);
    }

    // Counts just the drawer sound, so other sounds of the gesture do not disturb the result.
    long DrawerSounds() const { return std::count(sounds.begin(), sounds.end(), Sound::Drawers); }

    ObjType* floor = nullptr;
    DrawersRaycast* drawer = nullptr;
    ObjType* inside = nullptr;
    BaseFunitureRayCast* cup = nullptr;
};

TEST_F(DrawersTest, AClosedDrawerKeepsItsInsideFromTheDragRayUntilItHasOpened) {
    drawer->Init(drawer->InitFunMessage(drawer->Message.Id));
    EXPECT_EQ(drawer->Message.FunitureState, FunitureState::NotActive);
    EXPECT_FALSE(drawer->DrawerState);
    EXPECT_EQ(SurfaceHit({0, 0, 0}), floor->collider.get());

    Tap(drawer);
    EXPECT_TRUE(drawer->DrawerState);
    EXPECT_EQ(drawer->Message.TypeState, 1);
    EXPECT_EQ(DrawerSounds(), 1);
    // 5 frames are far short of the 0.5 s move, so the drawer is caught on its way.
    Frames(5);
    EXPECT_EQ(SurfaceHit(drawer->transform()->position()), floor->collider.get()) << "still moving";

    Frames(kMoveFrames);
    ExpectNear(drawer->transform()->localPosition(), kOpen);
    ExpectNear(cup->transform()->position(), {0, 0.6f, 0.8f});  // the cup rides along
    EXPECT_EQ(SurfaceHit({0, 0, 0.8f}), inside->collider.get());
    ExpectNear(drawer->Message.LocalPosion, kOpen);

    Tap(drawer);
    Frames(kMoveFrames);
    ExpectNear(drawer->transform()->localPosition(), kClosed);
    EXPECT_FALSE(drawer->DrawerState);
    EXPECT_EQ(drawer->Message.TypeState, 0);
    EXPECT_EQ(SurfaceHit({0, 0, 0}), floor->collider.get());
}

TEST_F(DrawersTest, OpeningTowardsAStandingPieceStopsAtTheContactAndTheNextTapCloses) {
    // A tall chair whose back (z = 1) the drawer's front reaches at 0.5 of its 0.8 way.
    BaseFunitureRayCast* chair = Piece("Chair", {0.4f, 1.2f, 0.4f}, {0, 0, 1.2f});
    Stand(chair, floor);
    drawer->Init(drawer->InitFunMessage(drawer->Message.Id));

    Tap(drawer);
    Frames(kMoveFrames);
    const float z = drawer->transform()->localPosition().z;
    // Contact comes at 0.5, since the front starts at z 0.5 and the chair's back is at 1. The
    // bounds allow a stop a little before it and at most 0.01 past it.
    EXPECT_GT(z, 0.4f);
    EXPECT_LE(z, 0.51f);
    EXPECT_FALSE(drawer->isWorking);
    // Though it stopped short, the drawer counts as open, which is why the next tap closes it
    // instead of pushing on.
    EXPECT_TRUE(drawer->DrawerState);
    EXPECT_EQ(drawer->Message.TypeState, 1);
    EXPECT_FALSE(inside->collider->enabled()) << "a stopped drawer keeps its inside as it was";
    // It must come to rest clear of the chair.
    EXPECT_FALSE(CurrentLevelColliderManager::CheckMeshColliderCollision(drawer->Boxcollider.get(),
                                                                         chair->Boxcollider.get()));
    Frames(10);
    EXPECT_FLOAT_EQ(drawer->transform()->localPosition().z, z);

    Tap(drawer);
    Frames(kMoveFrames);
    ExpectNear(drawer->transform()->localPosition(), kClosed);
    EXPECT_FALSE(drawer->DrawerState);
    EXPECT_EQ(DrawerSounds(), 2);
}

TEST_F(DrawersTest, ASecondTapWhileTheDrawerMovesIsIgnored) {
    drawer->Init(drawer->InitFunMessage(drawer->Message.Id));
    Tap(drawer);
    Frames(10);
    // 10 frames are about a third of the move; this tap must neither turn the drawer round nor
    // wait to be carried out afterwards, and it makes no sound.
    Tap(drawer);
    Frames(kMoveFrames);
    ExpectNear(drawer->transform()->localPosition(), kOpen);
    EXPECT_TRUE(drawer->DrawerState);
    EXPECT_EQ(drawer->Message.TypeState, 1);
    EXPECT_EQ(DrawerSounds(), 1);
}

TEST_F(DrawersTest, ADrawerIsNeverCountedAsMisplaced) {
    drawer->Init(drawer->InitFunMessage(drawer->Message.Id));
    cup->SetPutObj(nullptr);  // a piece on no surface is misplaced
    // The drawer was not put on a surface either, yet the count is 1, for the cup alone.
    EXPECT_EQ(level->ChecknotPlaceObj(), 1);
    const Outline* outline = drawer->GetComponent<Outline>();
    EXPECT_TRUE(outline == nullptr || !outline->enabled());
}

TEST_F(DrawersTest, TheOpenStateComesBackFromTheSavedRecord) {
    drawer->Init(drawer->InitFunMessage(drawer->Message.Id));
    Tap(drawer);
    Frames(kMoveFrames);
    auto saved = JsonUtility::FromJson<FunitureMessage>(JsonUtility::ToJson(drawer->Message));
    ASSERT_TRUE(saved) << saved.error;

    struct Case {
        int typeState;
        Vector3 pose;
        bool insideShown;
    };
    for (const Case& c : {Case{1, kOpen, true}, Case{0, kClosed, false}}) {
        SCOPED_TRACE(c.typeState);
        // The open case stands at x 4 and the closed one at x 2, so drawers 1 wide do not touch
        // each other or the first one at 0.
        const float x = 2.0f + 2.0f * static_cast<float>(c.typeState);
        DrawersRaycast* again = MakeDrawer("Again" + std::to_string(c.typeState), x);
        FunitureMessage record = *saved;
        // Only TypeState differs between the cases. The record's position is the first drawer's
        // open pose in both, so the expected poses show that TypeState and the drawer's own end
        // poses decide where it goes.
        record.TypeState = c.typeState;
        again->Init(record);
        Frames(kMoveFrames);
        EXPECT_EQ(again->DrawerState, c.typeState == 1);
        ExpectNear(again->transform()->localPosition(), c.pose + Vector3(x, 0, 0));
        EXPECT_EQ(again->DrawerObjs.front()->collider->enabled(), c.insideShown);
        EXPECT_EQ(again->Message.FunitureState, FunitureState::NotActive);
    }
}

}  // namespace
}  // namespace th::test
