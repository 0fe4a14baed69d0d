/*
 * Loads a room from a fixture scene, puts its pieces back as a fresh save would, and drives drags
 * by calling the drag methods directly. SetUp installs the file resolver and scene files, loads
 * the scene, runs one frame and only then restores, since the level manager and the colliders must
 * exist first. A test then looks pieces up by object name, presses one, feeds rays to OnDrag and
 * usually ends with EndDrag. The results are read from the piece's pose, surface and message, and
 * from the recorded sounds and put events.
 */
#include <memory>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "level/furniture/HookObjType.h"
#include "platform/core/SceneManager.h"
#include "platform/scene/FileAssetResolver.h"
#include "platform/scene/SceneAssets.h"
#include "platform/scene/SceneFiles.h"
#include "support/MathAsserts.h"

namespace th::test {
namespace {

using Sound = LevelServices::Sound;

// The test room of tests/level/fixtures/scenes/LevelRoom.json: a floor with four side planes, two
// walls, a table top with side planes, a shelf (a fixed collider above the floor), a hook board with
// two hook points, a cabinet whose own top carries a vase, and a few more pieces on the floor.
class RoomSceneTest : public LevelTestBase {
protected:
    void SetUp() override {
        LevelTestBase::SetUp();
        SceneAssets::SetResolver(std::make_shared<FileAssetResolver>(TH_LEVEL_FIXTURES));
        SceneFiles::Install();
        SceneManager::LoadScene("scenes/LevelRoom");
        Frames(1);
        // A wrong scene name prints the captured log with the failure, because the reason for a
        // failed load would be found there. A fatal failure here also keeps the test body from
        // running.
        ASSERT_EQ(SceneManager::GetActiveScene().name(), "LevelRoom")
            << ::testing::PrintToString(logs.messages());
        level = CurrentLevelManager::Instance.get();
        // Restore dereferences the level at once, so a missing manager has to stop SetUp here.
        ASSERT_NE(level, nullptr);
        Restore();
    }

    void TearDown() override {
        // The resolver is global state, so it is dropped before the next test can load anything
        // through it.
        SceneAssets::SetResolver(nullptr);
        LevelTestBase::TearDown();
    }

    // What the level saver does with a fresh save: surfaces numbered in list order, and every piece
    // restored, standing on the surface it was placed under in the file.
    void Restore() {
        CurrentLevelSaver* saver = level->Saver.get();
        // This pass must finish before the pieces are handled: a piece takes its ParentId from its
        // surface's ObjTypeId, and surfaces may come in any order. The put lists are emptied so
        // that what they hold afterwards comes from the restore alone.
        for (size_t i = 0; i < saver->LevelObjTypes.size(); ++i) {
            saver->LevelObjTypes[i]->ObjTypeId = static_cast<int32_t>(i);
            saver->LevelObjTypes[i]->lstPutFurnitures.clear();
        }
        for (size_t i = 0; i < saver->DragFuniture.size(); ++i) {
            BaseFunitureRayCast* piece = saver->DragFuniture[i].get();
            FunitureMessage message = piece->InitFunMessage(static_cast<int32_t>(i));
            // Only the direct parent is asked for a surface. A piece under a plain object keeps
            // the message as InitFunMessage made it, with no surface filled in here. The parent is
            // dereferenced unchecked, so a piece in the list may not be a scene root.
            if (const ObjType* surface =
                    piece->transform()->parent()->gameObject()->GetComponent<ObjType>()) {
                message.FunitureState = FunitureState::Active;
                message.ParentId = surface->ObjTypeId;
                // The pose is stored before Init, so the piece is restored to the place the scene
                // file gave it.
                message.SaveTrans(piece->transform());
            }
            piece->Init(message);
        }
        // Drags find surfaces by raycast, so the restored poses have to reach the physics before
        // the first ray.
        Physics::SyncTransforms();
    }

    template <class T = BaseFunitureRayCast>
    static T* Get(const std::string& name) {
        // Gives null if the object or the component is missing. Most callers dereference the
        // result directly and so depend on the names in the fixture scene.
        GameObject* go = GameObject::Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }

    CurrentLevelManager* level = nullptr;
};

TEST_F(RoomSceneTest, TheRoomIsWiredFromItsFile) {
    CurrentLevelSaver* saver = level->Saver.get();
    // The counts are fatal checks because other tests index into these lists and rely on their
    // contents.
    ASSERT_EQ(saver->LevelObjTypes.size(), 6u);
    ASSERT_EQ(saver->DragFuniture.size(), 7u);
    EXPECT_EQ(level->Collider->BoxObjTypeBounds.size(), 4u);

    ObjType* floor = Get<ObjType>("Floor");
    ObjType* wall = Get<ObjType>("LeftWall");
    EXPECT_EQ(floor->Type, Type::地面);
    // The floor answers with the collider of a separate side plane, while the wall below answers
    // with its own. Code that needs the placing collider must therefore go through
    // GetPlaceCollider.
    EXPECT_EQ(floor->GetPlaceCollider(), GameObject::Find("floorFront")->GetComponent<Collider>());
    EXPECT_EQ(wall->Type, Type::左墙);
    EXPECT_EQ(wall->GetPlaceCollider(), wall->collider.get());
    EXPECT_EQ(floor->lstPutFurnitures.size(), 6u);  // all but the vase, in list order
    EXPECT_EQ(floor->lstPutFurnitures[0].get(), Get("Chair")->Furniture.get());

    BaseFunitureRayCast* cabinet = Get("Cabinet");
    BaseFunitureRayCast* vase = Get("Vase");
    ASSERT_NE(cabinet->FunitureType.get(), nullptr);
    EXPECT_EQ(cabinet->FunitureType->Type, Type::拖动物体);
    // At rest the cabinet's own top takes rays. A later test checks that this is switched off
    // while the cabinet is held.
    EXPECT_TRUE(cabinet->FunitureType->ColloderState());
    EXPECT_EQ(vase->CurrentPutObj(), cabinet->FunitureType.get());
    // The lookup by base type also finds derived pieces, so the cast is what proves that the frame
    // is a pendant.
    EXPECT_NE(dynamic_cast<PendantRaycast*>(Get("Frame")), nullptr);
    EXPECT_EQ(Get<HookObjType>("HookBoard")->LstPuts.size(), 2u);
}

TEST_F(RoomSceneTest, ATapLeavesPoseSurfaceAndStateUnchanged) {
    BaseFunitureRayCast* chair = Get("Chair");
    ObjType* floor = Get<ObjType>("Floor");
    const Vector3 pose = chair->transform()->position();

    chair->BeginDrag(Down(pose));
    EXPECT_NE(chair->transform()->position(), pose);  // it jumped in front of the camera
    // The argument true ends the press as a tap. The tests that really drag pass false and then
    // expect a put event.
    chair->EndDrag(true);

    ExpectNear(chair->transform()->position(), pose, 1e-6f);
    EXPECT_TRUE(chair->transform()->rotation() == Quaternion::identity());
    EXPECT_EQ(chair->CurrentPutObj(), floor);
    EXPECT_EQ(floor->lstPutFurnitures.size(), 6u);
    EXPECT_EQ(chair->Message.FunitureState, FunitureState::Active);
    EXPECT_FALSE(chair->IsVirtualFuniture());
    EXPECT_EQ(sounds, (std::vector<Sound>{Sound::Choose, Sound::PutDown}));
    // A tap reports no placement even though the piece was lifted and set down again.
    EXPECT_TRUE(puts.empty());

    Frames(20);  // the model glides home
    // The root is back at once, as checked above, but the model under it is animated separately
    // and needs the extra frames to reach its rest position.
    ExpectNear(chair->Animation()->Model->localPosition(), chair->Animation()->localPositon, 1e-6f);
}

TEST_F(RoomSceneTest, AReleaseOverEmptySpaceReturnsToTheLastConfirmedPose) {
    BaseFunitureRayCast* chair = Get("Chair");
    ObjType* floor = Get<ObjType>("Floor");
    struct Case {
        const char* name;
        bool landsFirst;
        Vector3 expected;
    };
    const Case cases[] = {
        {"never landed: where the drag began", false, {0, 0, 0}},
        {"landed on the way: where it last landed", true, {2, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same chair in the same room, so the records of the previous round
        // must go. The first case leaves the chair at the origin, which is where the second one
        // starts.
        sounds.clear();
        puts.clear();
        Press(chair, Down(chair->transform()->position()));
        if (c.landsFirst) {
            // Landing during the drag is enough to confirm this pose. No release is needed for it
            // to become the one returned to.
            chair->OnDrag(Down({2, 0, 3}));
            EXPECT_FALSE(chair->IsVirtualFuniture());
            ExpectNear(chair->transform()->position(), {2, 0, 3}, 1e-5f);
        }
        chair->OnDrag(Sky());
        EXPECT_TRUE(chair->IsVirtualFuniture());
        ExpectNear(chair->transform()->position(), {0, 13, 0}, 1e-5f);  // floating along the ray
        chair->EndDrag(false);

        ExpectNear(chair->transform()->position(), c.expected, 1e-5f);
        EXPECT_EQ(chair->CurrentPutObj(), floor);
        EXPECT_EQ(chair->Message.FunitureState, FunitureState::Active);
        EXPECT_FALSE(chair->IsVirtualFuniture());
        EXPECT_EQ(sounds.back(), Sound::Wrong);
        // Even a failed release reports one placement, naming the surface the piece went back to.
        ASSERT_EQ(puts.size(), 1u);
        EXPECT_EQ(puts[0].sPutName, "Floor");
        EXPECT_EQ(puts[0].funitureID, chair->Furniture->Id);
    }
}

TEST_F(RoomSceneTest, OnlyPendantsMayBePushedSidewaysOntoAWall) {
    // The ray starts at height 1 and runs along negative x, so it meets the left wall head on
    // instead of coming down on a surface.
    const Ray towardsWall({-2, 1, 0}, Vector3::left());
    BaseFunitureRayCast* chair = Get("Chair");
    Press(chair, towardsWall);
    chair->OnDrag(towardsWall);
    EXPECT_TRUE(chair->IsVirtualFuniture());
    // Being virtual does not clear the surface: the piece still names its last valid one, which is
    // what a failed release falls back on.
    EXPECT_EQ(chair->CurrentPutObj(), Get<ObjType>("Floor"));  // still where it stood

    BaseFunitureRayCast* frame = Get("Frame");
    Press(frame, towardsWall);
    frame->OnDrag(towardsWall);
    EXPECT_EQ(frame->CurrentPutObj(), Get<ObjType>("LeftWall"));
    ExpectNear(frame->transform()->position(), {-4.9f, 1, 0}, 1e-5f);  // pushed off the wall's face
}

TEST_F(RoomSceneTest, AFixedColliderAboveTheFloorKeepsPiecesFromGoingUnderIt) {
    BaseFunitureRayCast* chair = Get("Chair");
    Press(chair, Down({0, 0, 0}));
    chair->OnDrag(Down({-2, 0, 2}));  // the shelf's underside is 0.005 lower than the chair's top
    EXPECT_TRUE(chair->IsVirtualFuniture());
    // The same drag goes on without a new press, which shows that a blocked piece becomes valid
    // again as soon as it has room. Moving z from 2 to 1.4 is enough to leave the shelf.
    chair->OnDrag(Down({-2, 0, 1.4f}));  // beside it
    EXPECT_FALSE(chair->IsVirtualFuniture());
    ExpectNear(chair->transform()->position(), {-2, 0, 1.4f}, 1e-5f);
}

TEST_F(RoomSceneTest, ABenchTooWideForTheTableLandsTurned) {
    BaseFunitureRayCast* bench = Get("Bench");
    ObjType* table = Get<ObjType>("Table");
    Press(bench, Down({3, 0, 3}));
    bench->OnDrag(Down({2, 1, -2}));
    // The surface changes while the bench is still held. The parent is read only after the release
    // below.
    ASSERT_EQ(bench->CurrentPutObj(), table);
    EXPECT_TRUE(bench->IsTurned());
    // Turning leaves the pivot on the hit point, so the expected position is the ray's target
    // unchanged.
    ExpectNear(bench->transform()->position(), {2, 1, -2}, 1e-5f);
    bench->EndDrag(false);
    EXPECT_EQ(bench->transform()->parent(), table->transform());
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].sPutName, "Table");
}

TEST_F(RoomSceneTest, CarriedPiecesMoveWithTheirCarrierAndTheirSurfacesIgnoreRaysUntilRelease) {
    BaseFunitureRayCast* cabinet = Get("Cabinet");
    BaseFunitureRayCast* vase = Get("Vase");
    ObjType* top = cabinet->FunitureType.get();
    // Restricts the test's own rays to the room's surfaces, so that a hit on a piece's body cannot
    // stand in for one.
    static const uint32_t room = LayerMask::GetMask({"Room"});

    Press(cabinet, Down({-2, 1, -2}));
    ASSERT_EQ(cabinet->PutthisFunitureRayCast.size(), 2u);
    // The carrier comes first in its own list, followed by what stands on it.
    EXPECT_EQ(cabinet->PutthisFunitureRayCast[0].get(), cabinet);
    EXPECT_EQ(cabinet->PutthisFunitureRayCast[1].get(), vase);
    EXPECT_FALSE(top->ColloderState());

    // The drag ray passes through the cabinet's own top on its way to the floor.
    cabinet->OnDrag(Down({0, 0, -3}));
    EXPECT_EQ(cabinet->CurrentPutObj(), Get<ObjType>("Floor"));
    ExpectNear(cabinet->transform()->position(), {0, 0, -3}, 1e-5f);
    // The vase keeps its offset of (0.2, 1, 0.2) from the cabinet: (0, 0, -3) becomes (0.2, 1,
    // -2.8).
    ExpectNear(vase->transform()->position(), {0.2f, 1, -2.8f}, 1e-5f);
    RaycastHit hit;
    // The ray must hit something, since an empty hit would make the comparison below pass without
    // proving anything.
    ASSERT_TRUE(Physics::Raycast(Down({0.2f, 1, -2.8f}), hit, Mathf::Infinity, room));
    EXPECT_NE(hit.collider.get(), top->collider.get());

    cabinet->EndDrag(false);
    EXPECT_TRUE(top->ColloderState());
    // The cabinet has moved and its top is switched on again, so the physics is brought up to date
    // before the same ray is repeated.
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(Down({0.2f, 1, -2.8f}), hit, Mathf::Infinity, room));
    EXPECT_EQ(hit.collider.get(), top->collider.get());
    EXPECT_EQ(vase->transform()->parent(), top->transform());
    EXPECT_EQ(vase->CurrentPutObj(), top);
    EXPECT_EQ(vase->Message.FunitureState, FunitureState::Active);
}

TEST_F(RoomSceneTest, PiecesHangOnFreeHookPointsByTheirHangPoint) {
    HookObjType* hooks = Get<HookObjType>("HookBoard");
    // The ray runs at z = -2, midway between the hooks at -2.3 and -1.7, so neither is nearer and
    // the slots are filled in list order.
    const Ray towardsHooks({0, 1.8f, -2}, Vector3::left());
    // Presses and drags without releasing, so a hung piece keeps its slot while the next one is
    // tried. The order of the calls below decides who gets which hook.
    auto hang = [&](const std::string& name) {
        BaseFunitureRayCast* piece = Get(name);
        Press(piece, towardsHooks);
        piece->OnDrag(towardsHooks);
        return piece;
    };
    BaseFunitureRayCast* towel = hang("Towel");
    BaseFunitureRayCast* cap = hang("Cap");
    BaseFunitureRayCast* chair = hang("Chair");

    EXPECT_EQ(towel->CurrentPutObj(), hooks);
    // The piece's hook node has to meet the hook point, not its pivot, so the node's position is
    // compared.
    ExpectNear(towel->HookNode->transform()->position(), {-4.95f, 1.8f, -2.3f}, 1e-5f);
    EXPECT_TRUE(towel->transform()->rotation() == Quaternion::Euler(90, 0, 0));
    ExpectNear(cap->HookNode->transform()->position(), {-4.95f, 1.8f, -1.7f}, 1e-5f);
    EXPECT_EQ(hooks->LstPuts[0].get(), towel);
    EXPECT_EQ(hooks->LstPuts[1].get(), cap);
    EXPECT_TRUE(chair->IsVirtualFuniture());  // no free hook
    EXPECT_NE(chair->CurrentPutObj(), hooks);

    // Over the hooks again, a hung piece keeps its own slot.
    towel->OnDrag(towardsHooks);
    // Both slots are taken by now. Had the towel counted its own slot as occupied, it would have
    // found no place, as the chair did.
    ExpectNear(towel->HookNode->transform()->position(), {-4.95f, 1.8f, -2.3f}, 1e-5f);
}

}  // namespace
}  // namespace th::test
