/*
 * Checks furniture pieces and the surfaces they rest on without opening a level: each test builds
 * a few colliders and calls the surface, piece or message directly. Putting a piece lists it with
 * the surface, and on hooks also gives it a slot; leaving undoes both. Saved messages carry a
 * piece's pose between parents, and the star rule looks at the surface the piece was last set on.
 */
#include <string>

#include "LevelFixture.h"
#include "level/furniture/HookObjType.h"
#include "platform/serial/JsonUtility.h"
#include "support/MathAsserts.h"

namespace th::test {
namespace {

class ObjectModelTest : public LevelFixture {};

// Putting the same piece twice must not list it twice, since leaving is expected to remove it
// completely.
TEST_F(ObjectModelTest, PutListsAPieceOnceAndLeavingForgetsOnlyListedPieces) {
    ObjType* floor = Surface("Floor", Type::地面, {0, -0.05f, 0}, {10, 0.1f, 10});
    BaseFunitureRayCast* chair = Piece("Chair", {0.4f, 0.4f, 0.4f}, {0, 0, 0});
    BaseFunitureRayCast* lamp = Piece("Lamp", {0.4f, 0.4f, 0.4f}, {1, 0, 0});

    floor->OnFuniturePut(chair);
    floor->OnFuniturePut(chair);
    floor->OnFuniturePut(lamp);
    ASSERT_EQ(floor->lstPutFurnitures.size(), 2u);
    EXPECT_EQ(floor->lstPutFurnitures[0].get(), chair->Furniture.get());

    ObjType* table = Surface("Table", Type::桌子, {3, 0.95f, 0}, {1, 0.1f, 1});
    // The table never had the chair, so this must do nothing: the table's list stays empty and the
    // floor still holds the chair until the next call.
    table->OnFunitureLevel(chair);
    floor->OnFunitureLevel(chair);
    ASSERT_EQ(floor->lstPutFurnitures.size(), 1u);
    EXPECT_EQ(floor->lstPutFurnitures[0].get(), lamp->Furniture.get());
    EXPECT_TRUE(table->lstPutFurnitures.empty());
}

// A wall answers with its own collider even when it has side planes. A floor answers with the last
// of its side planes, or null when it has none.
TEST_F(ObjectModelTest, PlaceColliderIsTheWallItselfOrTheLastSidePlane) {
    ObjType* wall = Surface("LeftWall", Type::左墙, {-5, 1.5f, 0}, {0.2f, 3, 10});
    SidePlanes(wall);
    EXPECT_EQ(wall->GetPlaceCollider(), wall->collider.get());

    ObjType* floor = Surface("Floor", Type::地面, {0, -0.05f, 0}, {10, 0.1f, 10});
    EXPECT_EQ(floor->GetPlaceCollider(), nullptr);
    // Three planes, so that the last, index 2, can be told apart from both the first and the
    // middle one.
    for (int i = 0; i < 3; ++i)
        floor->AttractionplanesColloder.emplace_back(Block("Side" + std::to_string(i), {0, 0, 0}, {1, 1, 1}));
    EXPECT_EQ(floor->GetPlaceCollider(), floor->AttractionplanesColloder[2].get());
    EXPECT_EQ(floor->GetBoxCollider(), floor->collider.get());
}

// An identity rotation would have w = 1, so four zeros show that the message holds defaults and
// not the piece's pose. The comparison is on exact text, which also pins the field order and the
// number format.
TEST_F(ObjectModelTest, FreshMessageIsWrittenWithFourZeroRotationAndNoParent) {
    BaseFunitureRayCast* chair = Piece("Chair", {0.4f, 0.4f, 0.4f}, {0, 0, 0});
    EXPECT_EQ(
        JsonUtility::ToJson(chair->InitFunMessage(5)),
        R"({"Id":5,"LocalPosion":{"x":0.0,"y":0.0,"z":0.0},"Rotation":{"x":0.0,"y":0.0,"z":0.0,"w":0.0},)"
        R"("FunitureState":0,"TypeState":-1,"ParentId":-1})");
}

TEST_F(ObjectModelTest, SetTransKeepsTheWorldRotationAndTheLocalPositionUnderANewParent) {
    GameObject* oldParent = GameObject::Create("Old");
    // Turned by 30 degrees, with the node at 45 inside it, so its world rotation is 75 and differs
    // from its local one. A message that stored the local rotation would be caught.
    oldParent->transform()->SetPositionAndRotation({1, 0, 0}, Quaternion::Euler(0, 30, 0));
    GameObject* node = GameObject::Create("Node", oldParent->transform());
    node->transform()->SetLocalPosition({0.5f, 0, 0.25f});
    node->transform()->SetLocalRotation(Quaternion::Euler(0, 45, 0));
    FunitureMessage message;
    message.SaveTrans(node->transform());
    const Quaternion world = node->transform()->rotation();

    GameObject* newParent = GameObject::Create("New");
    newParent->transform()->SetPositionAndRotation({-2, 1, 3}, Quaternion::Euler(0, -60, 0));
    node->transform()->SetParent(newParent->transform(), false);
    // Position and rotation are both overwritten first, so the checks pass only if SetTrans writes
    // each of them.
    node->transform()->SetLocalPosition({9, 9, 9});
    node->transform()->SetRotation(Quaternion::identity());
    message.SetTrans(node->transform());

    // The local offset is the same under the new parent, so the node's world position moves with
    // that parent while its world rotation stays at 75 degrees.
    ExpectNear(node->transform()->localPosition(), {0.5f, 0, 0.25f}, 1e-6f);
    EXPECT_TRUE(node->transform()->rotation() == world);
}

TEST_F(ObjectModelTest, HookSlotsAreTakenInOrderAndFreedInPlace) {
    auto* hook = GameObject::Create("Hooks")->AddComponent<HookObjType>();
    EXPECT_EQ(hook->GetEmptIdx(), -1);  // no slots at all

    // The slot list is sized by hand and no hook points are given, so each piece takes the first
    // free slot.
    hook->LstPuts.resize(2);
    BaseFunitureRayCast* a = Piece("A", {0.2f, 0.2f, 0.2f}, {0, 0, 0});
    BaseFunitureRayCast* b = Piece("B", {0.2f, 0.2f, 0.2f}, {0, 0, 0});
    BaseFunitureRayCast* c = Piece("C", {0.2f, 0.2f, 0.2f}, {0, 0, 0});
    hook->OnFuniturePut(a);
    // Repeated on purpose: a second put must not use up the second slot, which b needs.
    hook->OnFuniturePut(a);
    hook->OnFuniturePut(b);
    EXPECT_EQ(hook->LstPuts[0].get(), a);
    EXPECT_EQ(hook->LstPuts[1].get(), b);
    EXPECT_EQ(hook->GetEmptIdx(), -1);

    hook->OnFuniturePut(c);  // every slot taken: listed, but holding none
    EXPECT_EQ(hook->lstPutFurnitures.size(), 3u);
    EXPECT_EQ(hook->SlotOf(c), -1);

    hook->OnFunitureLevel(a);
    ASSERT_EQ(hook->LstPuts.size(), 2u);
    // The slot is emptied but not erased, so b keeps index 1 and the hole at 0 is the next one
    // offered.
    EXPECT_EQ(hook->LstPuts[0].get(), nullptr);
    EXPECT_EQ(hook->LstPuts[1].get(), b);
    EXPECT_EQ(hook->GetEmptIdx(), 0);
    EXPECT_EQ(hook->lstPutFurnitures.size(), 2u);
}

// A reopened level restores its pieces in the order of its piece list, not the order they were hung:
// each keeps the hook it hangs on, so the hook it left free is still the free one.
TEST_F(ObjectModelTest, APieceRestoredOnAHookKeepsTheHookItHangsOn) {
    auto* hook = GameObject::Create("Hooks")->AddComponent<HookObjType>();
    for (float x : {0.0f, 1.0f, 2.0f}) {
        GameObject* point = GameObject::Create("Hook");
        point->transform()->SetPosition({x, 1.5f, 0});
        hook->B_HootPoints.emplace_back(point);
    }
    hook->LstPuts.resize(3);
    BaseFunitureRayCast* pan = Piece("Pan", {0.2f, 0.2f, 0.2f}, {0, 0, 0});
    BaseFunitureRayCast* ladle = Piece("Ladle", {0.2f, 0.2f, 0.2f}, {2, 1.5f, 0});
    BaseFunitureRayCast* cup = Piece("Cup", {0.2f, 0.2f, 0.2f}, {5, 0, 0});
    // The pan hangs by its hang point on the middle hook.
    GameObject* hole = GameObject::Create("HangPoint");
    hole->transform()->SetParent(pan->transform(), false);
    hole->transform()->SetLocalPosition({0, 0.4f, 0});
    pan->HookNode = hole;
    // The hang point sits 0.4 above the pan's origin, so 1.1 + 0.4 = 1.5 puts it exactly on the
    // hook at x = 1. Judged by its origin, the pan would be off every hook.
    pan->setPosion({1, 1.1f, 0});

    // Put first although it hangs on the middle hook: taking the first free slot would give it 0
    // instead of 1. The ladle has no hang point and is matched by its own position.
    hook->OnFuniturePut(pan);
    hook->OnFuniturePut(ladle);
    hook->OnFuniturePut(cup);  // on no hook: the first free one
    EXPECT_EQ(hook->SlotOf(pan), 1);
    EXPECT_EQ(hook->SlotOf(ladle), 2);
    EXPECT_EQ(hook->SlotOf(cup), 0);
    EXPECT_EQ(hook->GetEmptIdx(), -1);
}

// A small overlap is tolerated so that a piece resting flush against a side plane is not refused
// for rounding.
TEST_F(ObjectModelTest, SidePlanesRefuseAPieceOnlyWhenSunkDeeperThanAHundredth) {
    ObjType* table = Surface("Table", Type::桌子, {0, 0.95f, 0}, {1, 0.1f, 1});
    SidePlanes(table);  // the +x plane starts at x = 0.5
    BaseFunitureRayCast* cup = Piece("Cup", {0.2f, 0.2f, 0.2f}, {0.0f, 1, 0});
    struct Case {
        float sunk;
        bool fits;
    };
    for (Case c : {Case{0.0f, true}, Case{0.005f, true}, Case{0.02f, false}}) {
        SCOPED_TRACE(c.sunk);
        // The cup is 0.2 wide, so with its centre at 0.4 its side just touches the plane at 0.5,
        // and adding sunk gives the overlap directly: 0.005 fits, 0.02 does not.
        cup->setPosion({0.4f + c.sunk, 1, 0});
        EXPECT_EQ(table->CheckAttachCollider(cup), c.fits);
    }
    // With no side planes there is nothing to refuse the piece.
    EXPECT_TRUE(Surface("Bare", Type::地面, {5, 0, 0}, {1, 0.1f, 1})->CheckAttachCollider(cup));
}

TEST_F(ObjectModelTest, PlaceAddStarNeedsASurfaceAndAsksTheRules) {
    ObjType* floor = Surface("Floor", Type::地面, {0, -0.05f, 0}, {10, 0.1f, 10});
    ObjType* table = Surface("Table", Type::桌子, {3, 0.95f, 0}, {1, 0.1f, 1});
    BaseFunitureRayCast* chair = Piece("Chair", {0.4f, 0.4f, 0.4f}, {0, 0, 0});
    // Stars are allowed on the floor's type alone, so the table serves as the surface that breaks
    // the rule.
    chair->Furniture->Rules->PutType.AddStar = {Type::地面};

    EXPECT_FALSE(chair->Furniture->PlaceAddStar());
    // The piece's name and the text are joined without a space. With no surface the answer is
    // false and this error is logged.
    EXPECT_EQ(logs.messages(LogLevel::Error), std::vector<std::string>{"Chairputobj is null"});

    Stand(chair, floor);
    EXPECT_TRUE(chair->Furniture->PlaceAddStar());
    chair->SetPutObj(table);
    EXPECT_FALSE(chair->Furniture->PlaceAddStar());

    // A piece standing from the start never earns a star, and says so with the put-down sound.
    chair->Furniture->ActiveOnGameBegin = true;
    // Back on the floor, where it earned the star a moment ago, so the refusal can come only from
    // the flag set above.
    chair->SetPutObj(floor);
    EXPECT_FALSE(chair->Furniture->PlaceAddStar());
    // The list holds one sound for the whole test, so the earlier calls, accepted or refused,
    // played none.
    EXPECT_EQ(sounds, std::vector<LevelServices::Sound>{LevelServices::Sound::PutDown});
}

}  // namespace
}  // namespace th::test
