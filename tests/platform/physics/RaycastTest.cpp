/*
 * Casts rays at small scenes of box colliders and checks what is hit, where, and with which
 * normal. The early tests cover geometry: faces, turned boxes, range limits and rays that start
 * inside or on a box. The others cover selection: nearest first, layers, disabled or destroyed
 * colliders and triggers. Several also cast against one collider directly, which agrees with the
 * world query on geometry but does not follow the trigger switch.
 */
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "support/MathAsserts.h"

namespace th::test {
namespace {

class RaycastTest : public PhysicsFixture {};

TEST_F(RaycastTest, HitsEachFaceWithItsNormal) {
    // A 2 x 4 x 6 box centred at (1, 2, 3): faces at x 0..2, y 0..4, z 0..6.
    BoxCollider* box = Box({1, 2, 3}, {2, 4, 6});
    struct Face {
        Vector3 origin, direction, point, normal;
        float distance;
    };
    // The origins are off the box's centre line, so the hit point must carry the ray's other two
    // coordinates over to the face. In the first row the ray runs from x = 10 to the face at x =
    // 2, a distance of 8, and the normal points back against the ray.
    const Face faces[] = {
        {{10, 2.5f, 3.5f}, Vector3::left(), {2, 2.5f, 3.5f}, Vector3::right(), 8},
        {{-5, 1, 1}, Vector3::right(), {0, 1, 1}, Vector3::left(), 5},
        {{0.5f, 9, 2}, Vector3::down(), {0.5f, 4, 2}, Vector3::up(), 5},
        {{1.5f, -1, 4}, Vector3::up(), {1.5f, 0, 4}, Vector3::down(), 1},
        {{1, 3, 20}, Vector3::back(), {1, 3, 6}, Vector3::forward(), 14},
        {{1, 3, -2}, Vector3::forward(), {1, 3, 0}, Vector3::back(), 2},
    };
    for (const Face& f : faces) {
        // The rows have no names, so the ray direction tells which face failed.
        SCOPED_TRACE(testing::Message()
                     << "towards " << f.direction.x << "," << f.direction.y << "," << f.direction.z);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray(f.origin, f.direction), hit));
        EXPECT_TRUE(Exactly(hit.normal, f.normal));
        ExpectNear(hit.point, f.point, 1e-6f);
        EXPECT_NEAR(hit.distance, f.distance, 1e-6f);
        EXPECT_EQ(hit.collider.get(), box);
        EXPECT_EQ(hit.transform(), box->transform());
        // The same answer from the collider alone.
        RaycastHit own;
        ASSERT_TRUE(box->Raycast(Ray(f.origin, f.direction), own, 100));
        EXPECT_TRUE(Exactly(own.normal, f.normal));
        // Compared without tolerance: both routes must arrive at the very same float.
        EXPECT_EQ(own.distance, hit.distance);
    }
}

TEST_F(RaycastTest, TurnedBoxReportsTheTurnedFace) {
    Box({0, 0, 0}, Vector3::one(), Quaternion::Euler(0, 45, 0));
    RaycastHit hit;
    // Just beside the corner that now points along +x: the face turned towards +x+z is hit.
    ASSERT_TRUE(Physics::Raycast(Ray({5, 0, 0.1f}, Vector3::left()), hit));
    ExpectNear(hit.normal, Vector3(1, 0, 1).normalized(), 1e-6f);
    // With z = 0.1 the ray meets the turned face at x = 0.607, short of the corner at 0.707.
    EXPECT_NEAR(hit.point.x + hit.point.z, 0.70710678f, 1e-6f);  // on the face x + z = sqrt(1/2)
    // Its top is still exactly flat.
    ASSERT_TRUE(Physics::Raycast(Ray({0.2f, 3, 0.1f}, Vector3::down()), hit));
    // A turn about the vertical must leave the up normal free of rounding, hence the exact check.
    // The top is at 0.5, so the ray falls 3 - 0.5 = 2.5.
    EXPECT_TRUE(Exactly(hit.normal, Vector3::up()));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-6f);
}

TEST_F(RaycastTest, Misses) {
    BoxCollider* box = Box({0, 0, 0}, {2, 2, 2});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray({5, 0, 0}, Vector3::right()), hit));        // pointing away
    EXPECT_FALSE(Physics::Raycast(Ray({5, 1.01f, 0}, Vector3::left()), hit));     // passing above
    // The ray climbs as fast as it advances: by the time it gets to x = 1 it is at y = 4, far
    // above the top at 1.
    EXPECT_FALSE(Physics::Raycast(Ray({5, 0, 0}, Vector3(-1, 1, 0)), hit));       // rising past it
    EXPECT_FALSE(Physics::Raycast(Ray({5, 0, 0}, Vector3::left()), hit, 3.99f));  // too short
    // The face is at x = 1, exactly 4 from the origin, and the maximum distance is inclusive.
    EXPECT_TRUE(Physics::Raycast(Ray({5, 0, 0}, Vector3::left()), hit, 4.0f));    // reaches exactly
    EXPECT_FALSE(box->Raycast(Ray({5, 0, 0}, Vector3::left()), hit, 3.99f));
    EXPECT_FALSE(Physics::Raycast(Ray({5, 0, 0}, Vector3::zero()), hit));  // no direction
}

TEST_F(RaycastTest, ClosestHitWinsAndRaycastAllSortsByDistance) {
    // Created as far, near, middle, so neither creation order nor its reverse could pass for
    // sorting by distance.
    BoxCollider* far = Box({0, 0, 10});
    BoxCollider* near = Box({0, 0, 2});
    BoxCollider* middle = Box({0, 0, 6});
    Box({3, 0, 6});  // off the ray
    Ray ray({0, 0, -5}, Vector3::forward());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    // The near box's front face is at z = 1.5, and the ray starts at -5, which gives 6.5.
    EXPECT_EQ(hit.collider.get(), near);
    EXPECT_NEAR(hit.distance, 6.5f, 1e-6f);

    std::vector<RaycastHit> all = Physics::RaycastAll(ray);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider.get(), near);
    EXPECT_EQ(all[1].collider.get(), middle);
    EXPECT_EQ(all[2].collider.get(), far);
    EXPECT_NEAR(all[2].distance, 14.5f, 1e-5f);
    // The hits lie at 6.5, 10.5 and 14.5, so a limit of 11 drops the last.
    EXPECT_EQ(Physics::RaycastAll(ray, 11.0f).size(), 2u);
}

TEST_F(RaycastTest, LayerMaskPicksTheLayers) {
    const int room = LayerMask::NameToLayer("Room");
    const int furniture = LayerMask::NameToLayer("Funiture");
    BoxCollider* piece = Box({0, 1, 0}, Vector3::one(), Quaternion::identity(), furniture);
    BoxCollider* floor = Box({0, -0.5f, 0}, {10, 1, 10}, Quaternion::identity(), room);
    Ray down({0, 10, 0}, Vector3::down());
    RaycastHit hit;
    // The piece stands between the ray's origin and the floor. A collider outside the mask must
    // not block the ray, so the floor is found through it.
    ASSERT_TRUE(Physics::Raycast(down, hit, Mathf::Infinity, LayerMask::GetMask({"Room"})));
    EXPECT_EQ(hit.collider.get(), floor);
    ASSERT_TRUE(Physics::Raycast(down, hit, Mathf::Infinity, LayerMask::GetMask({"Funiture"})));
    EXPECT_EQ(hit.collider.get(), piece);
    // Neither collider is on these layers, so the ray passes through both.
    EXPECT_FALSE(Physics::Raycast(down, hit, Mathf::Infinity, LayerMask::GetMask({"UI", "FunitureUI"})));
    // The layer is read at query time.
    piece->gameObject()->SetLayer(room);
    // Both boxes are now in the mask and the piece is the nearer one. No synchronization is asked
    // for after the layer change.
    ASSERT_TRUE(Physics::Raycast(down, hit, Mathf::Infinity, LayerMask::GetMask({"Room"})));
    EXPECT_EQ(hit.collider.get(), piece);
}

TEST_F(RaycastTest, DisabledInactiveAndDestroyedCollidersAreIgnored) {
    BoxCollider* back = Box({0, 0, 10}, Vector3::one(), Quaternion::identity(), 0, nullptr, "Back");
    BoxCollider* front = Box({0, 0, 5}, Vector3::one(), Quaternion::identity(), 0, nullptr, "Front");
    BoxCollider* other = Box({4, 0, 0});
    Ray ray({0, 0, 0}, Vector3::forward());
    RaycastHit hit;
    // Casts afresh on each call and reports the object's name, so the checks after a destruction
    // need no pointer to the destroyed collider.
    auto hitName = [&] {
        return Physics::Raycast(ray, hit) ? hit.collider->gameObject()->name() : "nothing";
    };
    EXPECT_EQ(hitName(), "Front");
    front->SetEnabled(false);
    EXPECT_EQ(hitName(), "Back");
    // Casting against the collider directly does not get round its disabled state.
    EXPECT_FALSE(front->Raycast(ray, hit, 100));
    front->SetEnabled(true);
    EXPECT_EQ(hitName(), "Front");
    front->gameObject()->SetActive(false);
    EXPECT_EQ(hitName(), "Back");
    front->gameObject()->SetActive(true);
    EXPECT_EQ(hitName(), "Front");
    Object::Destroy(front->gameObject());
    // Destroy is given one frame to take effect before the check, whereas DestroyImmediate further
    // down is checked at once.
    Frames(1);
    EXPECT_EQ(hitName(), "Back");
    // The world stays consistent after colliders leave from its middle.
    Object::DestroyImmediate(back->gameObject());
    EXPECT_EQ(hitName(), "nothing");
    // The box off to the side was created last and must still be found after the two created
    // before it have gone.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, Vector3::right()), hit));
    EXPECT_EQ(hit.collider.get(), other);
}

TEST_F(RaycastTest, RayFromInsideDoesNotHitThatBox) {
    BoxCollider* room = Box({0, 0, 0}, {4, 4, 4});
    BoxCollider* beyond = Box({0, 0, 6});
    Ray out({0.5f, 0.5f, 0.5f}, Vector3::forward());
    RaycastHit hit;
    // The ray would leave through the face at z = 2, but faces seen from within do not count.
    EXPECT_FALSE(room->Raycast(out, hit, 100));
    ASSERT_TRUE(Physics::Raycast(out, hit));
    EXPECT_EQ(hit.collider.get(), beyond);
    // The next box's front face is at z = 5.5, and the ray starts at 0.5.
    EXPECT_NEAR(hit.distance, 5.0f, 1e-6f);
    // Starting on a face: inward counts (distance 0), outward does not.
    ASSERT_TRUE(room->Raycast(Ray({2, 0, 0}, Vector3::left()), hit, 100));
    EXPECT_EQ(hit.distance, 0.0f);
    // Even at distance zero the normal is that of the face, pointing out of the box.
    EXPECT_TRUE(Exactly(hit.normal, Vector3::right()));
    EXPECT_FALSE(room->Raycast(Ray({2, 0, 0}, Vector3::right()), hit, 100));
}

TEST_F(RaycastTest, TriggersAreHitUnlessSwitchedOff) {
    BoxCollider* trigger = Box({0, 0, 3});
    trigger->isTrigger = true;
    BoxCollider* solid = Box({0, 0, 6});
    Ray ray({0, 0, 0}, Vector3::forward());
    RaycastHit hit;
    EXPECT_TRUE(Physics::queriesHitTriggers());
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider.get(), trigger);
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider.get(), solid);
    // The switch applies to the query that collects every hit as well: the trigger is left out,
    // not just passed over as the nearest.
    EXPECT_EQ(Physics::RaycastAll(ray).size(), 1u);
    EXPECT_TRUE(trigger->Raycast(ray, hit, 100));  // a cast against the collider itself still hits
    // The switch is still off at this point, so the true below can only come from the reset.
    Engine::Reset();
    EXPECT_TRUE(Physics::queriesHitTriggers());  // settings return to their defaults
}

TEST_F(RaycastTest, HitKeepsNoDanglingCollider) {
    BoxCollider* box = Box({0, 0, 3});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, Vector3::forward()), hit));
    Object::DestroyImmediate(box->gameObject());
    // The hit record outlives the collider it names, so its reference must read as null once the
    // object is destroyed, and the transform derived from it must follow.
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_EQ(hit.transform(), nullptr);
}

}  // namespace
}  // namespace th::test
