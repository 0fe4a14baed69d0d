/*
 * Builds a few box colliders per test and checks which of them a box-shaped overlap query returns.
 * The first two tests probe the geometry: contact limits, negative sizes and turned boxes whose
 * axis-aligned bounds reach further than they do. The last narrows one fixed query by layer mask,
 * by the global trigger switch, and by disabling parts of the scene.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace th::test {
namespace {

class OverlapBoxTest : public PhysicsFixture {
protected:
    // Looks for the collider by address and ignores whatever else was returned, so a test that
    // cares about extra results checks the size as well.
    static bool Finds(const std::vector<Collider*>& found, const Collider* c) {
        return std::find(found.begin(), found.end(), c) != found.end();
    }
};

TEST_F(OverlapBoxTest, BoundariesCountAsOverlapping) {
    // A 2 x 2 x 2 box filling -1..1 on every axis.
    BoxCollider* box = Box({0, 0, 0}, {2, 2, 2});
    struct Query {
        std::string name;
        Vector3 center, halfExtents;
        Quaternion orientation;
        bool overlaps;
    };
    const Quaternion id = Quaternion::identity();
    // The turned rows differ by axis. At x = 2.3 the query's corner reaches 2.3 - 1.414 = 0.886,
    // inside the face at 1. At (1.8, 1.8) the centres lie 2.546 apart along the diagonal, but the
    // reaches add up to 1.414 + 1 = 2.414, which leaves a gap.
    const Query queries[] = {
        {"inside", {0.2f, 0, 0}, {0.1f, 0.1f, 0.1f}, id, true},
        {"around", {0, 0, 0}, {5, 5, 5}, id, true},
        {"faces touching", {2, 0, 0}, {1, 1, 1}, id, true},
        {"faces touching below", {0, -1.5f, 0}, {3, 0.5f, 3}, id, true},
        {"edges touching", {2, 2, 0}, {1, 1, 1}, id, true},
        {"corners touching", {-2, -2, -2}, {1, 1, 1}, id, true},
        {"a hair apart", {2.001f, 0, 0}, {1, 1, 1}, id, false},
        {"far", {10, 0, 0}, {1, 1, 1}, id, false},
        {"turned, overlapping", {2.3f, 0, 0}, {1, 1, 1}, Quaternion::Euler(0, 45, 0), true},
        // Its axis-aligned bounds reach the box, the turned box itself does not.
        {"turned, bounds only", {1.8f, 0, 1.8f}, {1, 1, 1}, Quaternion::Euler(0, 45, 0), false},
        {"negative half extents count by size", {2, 0, 0}, {-1, -1, -1}, id, true},
    };
    for (const Query& q : queries) {
        SCOPED_TRACE(q.name);
        EXPECT_EQ(Finds(Physics::OverlapBox(q.center, q.halfExtents, q.orientation), box), q.overlaps);
    }
}

TEST_F(OverlapBoxTest, TurnedCollidersAreTestedExactly) {
    BoxCollider* diamond = Box({0, 0, 0}, Vector3::one(), Quaternion::Euler(0, 45, 0));
    // The corner of the turned box reaches x = sqrt(1/2) on the x axis, but not the diagonal's corner.
    EXPECT_TRUE(Finds(Physics::OverlapBox({1.2f, 0, 0}, {0.5f, 0.5f, 0.5f}), diamond));
    // The corner stands at 0.7071. The query above starts at 1.2 - 0.5 = 0.70 and reaches it; this
    // one starts at 0.71 and falls just short.
    EXPECT_FALSE(Finds(Physics::OverlapBox({1.2f, 0, 0}, {0.49f, 0.5f, 0.5f}), diamond));
    // On x and on z the query starts at 0.70, within the diamond's bounds, but its nearest corner
    // has x + z = 1.4 while the face lies at x + z = 0.7071.
    EXPECT_FALSE(Finds(Physics::OverlapBox({0.95f, 0, 0.95f}, {0.25f, 0.25f, 0.25f}), diamond));
}

TEST_F(OverlapBoxTest, FiltersByLayerAndEnabledState) {
    const int furniture = LayerMask::NameToLayer("Funiture");
    BoxCollider* chair = Box({0, 0, 0}, Vector3::one(), Quaternion::identity(), furniture);
    // The wall spans x 0.5..1.5 and the lamp -1.5..-0.5, so both reach into the query's -1..1 and
    // an unfiltered query returns three.
    BoxCollider* wall =
        Box({1, 0, 0}, Vector3::one(), Quaternion::identity(), LayerMask::NameToLayer("Room"));
    BoxCollider* lamp = Box({-1, 0, 0}, Vector3::one(), Quaternion::identity(), furniture);
    lamp->isTrigger = true;
    const Vector3 center(0, 0, 0), half(1, 1, 1);
    EXPECT_EQ(Physics::OverlapBox(center, half).size(), 3u);

    std::vector<Collider*> pieces =
        Physics::OverlapBox(center, half, Quaternion::identity(), LayerMask::GetMask({"Funiture"}));
    EXPECT_EQ(pieces.size(), 2u);
    EXPECT_TRUE(Finds(pieces, chair));
    EXPECT_TRUE(Finds(pieces, lamp));
    EXPECT_FALSE(Finds(pieces, wall));

    Physics::SetQueriesHitTriggers(false);
    EXPECT_FALSE(Finds(Physics::OverlapBox(center, half), lamp));
    // Switched back on so that the lamp can be the one collider left in the final check.
    Physics::SetQueriesHitTriggers(true);

    // Two ways to leave the queries: the chair's component is disabled, the wall's whole object is
    // deactivated.
    chair->SetEnabled(false);
    wall->gameObject()->SetActive(false);
    std::vector<Collider*> left = Physics::OverlapBox(center, half);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], lamp);
}

}  // namespace
}  // namespace th::test
