/*
 * Checks when a collider's pose and shape reach the physics world that queries read. A test builds
 * unit boxes, moves or edits them, then asks by ray, overlap or bounds whether the old or the new
 * place answers. The change arrives through SyncTransforms(), a frame, auto sync or enabling the
 * collider. The order of edit, query and synchronization is the point here, so an extra query or
 * frame in between can change what a test proves.
 */
#include "PhysicsFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "support/MathAsserts.h"

namespace th::test {
namespace {

class SyncTest : public PhysicsFixture {
protected:
    // Whether a downward ray at x finds anything.
    static bool SomethingAt(float x) { return Physics::Raycast(Ray({x, 10, 0}, Vector3::down())); }
};

TEST_F(SyncTest, QueriesSeeTheLastSynchronizedPose) {
    BoxCollider* box = Box({0, 0, 0});
    box->transform()->SetPosition({5, 0, 0});
    // Moved but not synchronized: every query still answers at the old place.
    EXPECT_TRUE(SomethingAt(0));
    EXPECT_FALSE(SomethingAt(5));
    // The bounds come from the synchronized pose too, not from the transform, hence the old centre
    // with a tolerance of 0.
    ExpectNear(box->bounds().center, Vector3(0, 0, 0), 0);
    EXPECT_EQ(Physics::OverlapBox({5, 0, 0}, {0.1f, 0.1f, 0.1f}).size(), 0u);
    RaycastHit hit;
    EXPECT_FALSE(box->Raycast(Ray({5, 10, 0}, Vector3::down()), hit, 100));

    Physics::SyncTransforms();
    EXPECT_FALSE(SomethingAt(0));
    EXPECT_TRUE(SomethingAt(5));
    ExpectNear(box->bounds().center, Vector3(5, 0, 0), 0);
    EXPECT_EQ(Physics::OverlapBox({5, 0, 0}, {0.1f, 0.1f, 0.1f}).size(), 1u);
}

TEST_F(SyncTest, EveryFrameSynchronizesOnce) {
    BoxCollider* box = Box({0, 0, 0});
    // This frame settles the box at the origin, so the next check shows that SetPosition alone
    // changes nothing for queries.
    Frames(1);
    box->transform()->SetPosition({5, 0, 0});
    EXPECT_TRUE(SomethingAt(0));
    Frames(1);
    EXPECT_TRUE(SomethingAt(5));
    EXPECT_FALSE(SomethingAt(0));
}

TEST_F(SyncTest, AutoSyncMakesEveryQuerySynchronizeFirst) {
    EXPECT_FALSE(Physics::autoSyncTransforms());
    Physics::SetAutoSyncTransforms(true);
    BoxCollider* box = Box({0, 0, 0});
    box->transform()->SetPosition({5, 0, 0});
    EXPECT_TRUE(SomethingAt(5));
    // A second move without any frame shows that synchronizing happens per query, and that reading
    // bounds counts as one.
    box->transform()->SetPosition({7, 0, 0});
    ExpectNear(box->bounds().center, Vector3(7, 0, 0), 0);
    // The setting outlives a single query but not a reset, so it cannot leak into other tests.
    Engine::Reset();
    EXPECT_FALSE(Physics::autoSyncTransforms());
}

TEST_F(SyncTest, EnablingSynchronizesTheCollider) {
    BoxCollider* box = Box({0, 0, 0});
    box->SetEnabled(false);
    EXPECT_EQ(box->bounds().extents, Vector3::zero());  // out of the world: empty bounds
    box->transform()->SetPosition({5, 0, 0});
    // No SyncTransforms() or frame follows: enabling itself must pick up the pose set while the
    // collider was out of the world. Reactivating the object below has to do the same.
    box->SetEnabled(true);
    EXPECT_TRUE(SomethingAt(5));
    box->gameObject()->SetActive(false);
    box->transform()->SetPosition({8, 0, 0});
    box->gameObject()->SetActive(true);
    EXPECT_TRUE(SomethingAt(8));
}

TEST_F(SyncTest, ParentMovesAndScalesReachChildren) {
    GameObject* parent = GameObject::Create("Shelf");
    BoxCollider* box = Box({0, 0, 0}, Vector3::one(), Quaternion::identity(), 0, parent->transform());
    box->center = {0.5f, 0, 0};
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetLocalScale({2, 3, 4});
    Physics::SyncTransforms();
    Bounds b = box->bounds();
    // The local centre 0.5 is scaled by 2 and moved by 10, giving 11. The half size 0.5 becomes 1,
    // 1.5 and 2 under the scale (2, 3, 4).
    ExpectNear(b.center, Vector3(11, 0, 0), 1e-6f);
    ExpectNear(b.extents, Vector3(1, 1.5f, 2), 1e-6f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({11, 10, 0}, Vector3::down()), hit));
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-6f);

    // A mirrored parent mirrors the centre; the size counts by its absolute value.
    parent->transform()->SetLocalScale({-2, 1, 1});
    Physics::SyncTransforms();
    b = box->bounds();
    // 10 + 0.5 * -2 = 9, while the half width stays positive at 0.5 * 2 = 1.
    ExpectNear(b.center, Vector3(9, 0, 0), 1e-6f);
    ExpectNear(b.extents, Vector3(1, 0.5f, 0.5f), 1e-6f);
}

TEST_F(SyncTest, TurnedBoundsEncloseTheTurnedBox) {
    BoxCollider* box = Box({1, 2, 3}, {2, 1, 1}, Quaternion::Euler(0, 90, 0));
    Bounds b = box->bounds();
    // A right-angle turn swaps the horizontal sizes exactly.
    EXPECT_TRUE(Exactly(b.extents, Vector3(0.5f, 0.5f, 1)));
    box->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
    Physics::SyncTransforms();
    // At 45 degrees each horizontal half extent is (1 + 0.5) * cos 45, about 1.06, which is 0.75 *
    // sqrt 2.
    ExpectNear(box->bounds().extents, Vector3(0.75f * 1.41421356f, 0.5f, 0.75f * 1.41421356f), 1e-6f);
    ExpectNear(box->bounds().center, Vector3(1, 2, 3), 1e-6f);
}

TEST_F(SyncTest, ShapeEditsApplyAtTheNextSynchronization) {
    BoxCollider* box = Box({0, 0, 0});
    box->size = {4, 1, 1};
    // A width of 4 reaches x = 2, but until the synchronization the unit box still ends at 0.5.
    EXPECT_FALSE(SomethingAt(1.5f));
    Physics::SyncTransforms();
    EXPECT_TRUE(SomethingAt(1.5f));
    box->center = {10, 0, 0};
    Frames(1);
    // The box now spans 8 to 12, so 11.5 hits only if the new centre and the earlier width both
    // count.
    EXPECT_TRUE(SomethingAt(11.5f));
    EXPECT_FALSE(SomethingAt(1.5f));
}

TEST_F(SyncTest, CopiesJoinTheWorldOnTheirOwn) {
    BoxCollider* original = Box({0, 0, 0});
    original->size = {2, 2, 2};
    original->isTrigger = true;
    Physics::SyncTransforms();
    GameObject* copy = Instantiate(original->gameObject(), Vector3(5, 0, 0), Quaternion::identity());
    auto* copied = copy->GetComponent<BoxCollider>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->isTrigger);
    EXPECT_TRUE(copied->isInWorld());
    // The copy spans 4 to 6 without a synchronization after Instantiate. A copy with the default
    // size would end at 5.5 and miss this ray.
    EXPECT_TRUE(SomethingAt(5.9f));
    EXPECT_TRUE(SomethingAt(0.9f));
    Object::DestroyImmediate(original->gameObject());
    EXPECT_FALSE(SomethingAt(0.9f));
    EXPECT_TRUE(SomethingAt(5.9f));
}

}  // namespace
}  // namespace th::test
