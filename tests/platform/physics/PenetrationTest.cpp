/*
 * Checks the direction and depth that a penetration query reports for two boxes at given poses.
 * One table of cases feeds two tests: the first compares the answers with known values, the second
 * moves box a by the answer and expects no penetration afterwards. The remaining tests cover what
 * the query takes from the collider and not from the pose: centre offset, scale, current size, and
 * whether it is enabled, active or present at all.
 */
#include <cmath>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "support/MathAsserts.h"

namespace th::test {
namespace {

const float kHalfDiagonal = std::sqrt(0.5f);  // a unit cube turned 45° reaches this far from its centre

// The size goes into the collider, while position and rotation are handed to the query itself.
struct Pose {
    Vector3 size;
    Vector3 position;
    Quaternion rotation;
};

// One pair of boxes and the expected answer. Direction and depth mean nothing when penetrates is
// false, because both tests skip them then.
struct PenetrationCase {
    std::string name;
    Pose a;
    Pose b;
    bool penetrates;
    Vector3 direction;  // moves a out of b
    float depth;
    bool exactDirection;  // axis-aligned answers must be exact, not merely close
};

std::vector<PenetrationCase> Cases() {
    const Vector3 unit = Vector3::one();
    const Quaternion id = Quaternion::identity();
    // The floor is 1 thick and centred at -0.5, so its top lies at y = 0. A unit cube at height
    // 0.25 reaches down to -0.25, hence the depth of 0.25.
    const Pose floor{{10, 1, 10}, {0, -0.5f, 0}, id};
    const Quaternion tilt = Quaternion::Euler(10, 20, 30);
    // Two cubes standing on edge touch when their centres are two half diagonals apart, about
    // 1.4142. Taking off 0.1 gives a lift of 1.3142 and edges that overlap by 0.1.
    const float edgeLift = 2 * kHalfDiagonal - 0.1f;
    // Depth is the shortest way out, not the size of the shared region. The small box at x = 0.3
    // inside the big one needs 2 + 0.5 - 0.3 = 2.2 to leave through the +x side. In the tied case
    // the vertical edge axis gives 1.4142 - 0.2071 = 1.2071, the same as 0.5 + 0.7071 along a's x
    // axis, so the expected direction pins down which axis wins the tie.
    return {
        {"piece sunk into the floor", {unit, {0, 0.25f, 0}, id}, floor, true, Vector3::up(), 0.25f, true},
        {"floor under a piece", floor, {unit, {0, 0.25f, 0}, id}, true, Vector3::down(), 0.25f, true},
        {"stacked boxes 0.01 deep",
         {unit, {0, 0.99f, 0}, id},
         {unit, {}, id},
         true,
         Vector3::up(),
         0.01f,
         true},
        {"stacked boxes 0.009 deep",
         {unit, {0, 0.991f, 0}, id},
         {unit, {}, id},
         true,
         Vector3::up(),
         0.009f,
         true},
        {"box turned 45 degrees on the floor",
         {unit, {0.3f, 0.4f, -0.2f}, Quaternion::Euler(0, 45, 0)},
         floor,
         true,
         Vector3::up(),
         0.1f,
         true},
        {"long box turned 90 degrees on the floor",
         {{2, 1, 0.5f}, {1, 0.45f, 3}, Quaternion::Euler(0, 90, 0)},
         floor,
         true,
         Vector3::up(),
         0.05f,
         true},
        {"turned box on a turned shelf",
         {unit, {0, 0.92f, 0}, Quaternion::Euler(0, 30, 0)},
         {{3, 1, 3}, {}, Quaternion::Euler(0, 90, 0)},
         true,
         Vector3::up(),
         0.08f,
         true},
        {"side by side along x",
         {unit, {0.99f, 0, 0}, id},
         {unit, {}, id},
         true,
         Vector3::right(),
         0.01f,
         true},
        {"side by side along -z",
         {unit, {0, 0, -0.9f}, id},
         {unit, {}, id},
         true,
         Vector3::back(),
         0.1f,
         true},
        {"small box inside a big one",
         {unit, {0.3f, 0, 0}, id},
         {{4, 4, 4}, {}, id},
         true,
         Vector3::right(),
         2.2f,
         true},
        {"crossed edges",
         {unit, {}, Quaternion::Euler(45, 0, 0)},
         {unit, {0, edgeLift, 0}, Quaternion::Euler(0, 0, 45)},
         true,
         Vector3::down(),
         0.1f,
         true},
        {"crossed edges in a tilted frame",
         {unit, {}, tilt * Quaternion::Euler(45, 0, 0)},
         {unit, tilt * Vector3(0, edgeLift, 0), tilt * Quaternion::Euler(0, 0, 45)},
         true,
         tilt * Vector3::down(),
         0.1f,
         false},
        // Deep in, a face of each box and a diagonal edge axis all give the same depth: a's face wins.
        {"face and edge axes tied",
         {unit, {}, Quaternion::Euler(45, 0, 0)},
         {unit, {0, 0.2071068f, 0}, Quaternion::Euler(0, 0, 45)},
         true,
         Vector3::right(),
         0.5f + kHalfDiagonal,
         true},
        {"just touching", {unit, {0, 1, 0}, id}, {unit, {}, id}, false, {}, 0, true},
        {"resting on the floor far from the origin",
         {unit, {12.3f, 0.5f, -7.1f}, Quaternion::Euler(0, 90, 0)},
         {{30, 1, 30}, {12, -0.5f, -7}, id},
         false,
         {},
         0,
         true},
        {"apart", {unit, {0, 1.5f, 0}, id}, {unit, {}, id}, false, {}, 0, true},
        {"apart across a diagonal",
         {unit, {1.2f, 0, 1.2f}, Quaternion::Euler(0, 45, 0)},
         {unit, {}, id},
         false,
         {},
         0,
         true},
    };
}

class PenetrationTest : public PhysicsFixture {
protected:
    // The colliders' own transforms stand far away: the poses given to the query replace them.
    BoxCollider* Shape(Vector3 size) { return Box({100, 100, 100}, size); }
};

TEST_F(PenetrationTest, KnownContacts) {
    for (const PenetrationCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        BoxCollider* a = Shape(c.a.size);
        BoxCollider* b = Shape(c.b.size);
        Vector3 direction;
        // No case expects a negative depth, so a hit that left this value untouched would fail the
        // comparison below.
        float depth = -1;
        bool hit = Physics::ComputePenetration(a, c.a.position, c.a.rotation, b, c.b.position, c.b.rotation,
                                               direction, depth);
        // A mismatch ends the whole test here, since the checks that follow make sense only when
        // hit and expectation agree.
        ASSERT_EQ(hit, c.penetrates);
        if (!hit) continue;
        // The flag also sets the depth tolerance: the case in a tilted frame is allowed ten times
        // the rounding error of the others.
        EXPECT_NEAR(depth, c.depth, c.exactDirection ? 1e-6f : 1e-5f);
        // The direction must have unit length, or direction times depth would not be the distance
        // that frees the box.
        EXPECT_NEAR(direction.magnitude(), 1.0f, 1e-6f);
        if (c.exactDirection) {
            EXPECT_TRUE(Exactly(direction, c.direction));
        } else {
            ExpectNear(direction, c.direction, 1e-5f);
        }
    }
}

TEST_F(PenetrationTest, MovingByTheAnswerLeavesTheBoxesTouching) {
    for (const PenetrationCase& c : Cases()) {
        if (!c.penetrates) continue;
        SCOPED_TRACE(c.name);
        BoxCollider* a = Shape(c.a.size);
        BoxCollider* b = Shape(c.b.size);
        Vector3 direction;
        float depth = 0;
        ASSERT_TRUE(Physics::ComputePenetration(a, c.a.position, c.a.rotation, b, c.b.position, c.b.rotation,
                                                direction, depth));
        // For the boxes stacked 0.01 deep this lifts a from y = 0.99 to 1.0, where the faces just
        // meet.
        Vector3 moved = c.a.position + direction * depth;
        // Touching does not count as penetration, unlike in the overlap query. The same two output
        // variables are passed again, still holding the first answer, so the zero checks below
        // show that a miss overwrites them.
        EXPECT_FALSE(Physics::ComputePenetration(a, moved, c.a.rotation, b, c.b.position, c.b.rotation,
                                                 direction, depth));
        EXPECT_EQ(direction, Vector3::zero());
        EXPECT_EQ(depth, 0.0f);
    }
}

TEST_F(PenetrationTest, CentreOffsetTurnsWithTheGivenRotation) {
    BoxCollider* a = Shape(Vector3::one());
    // The offset is in the collider's local space: with the query position at the origin, the box
    // spans y 0.5..1.5 upright and -1.5..-0.5 when turned over. Box b spans -2.3..-1.3.
    a->center = {0, 1, 0};
    BoxCollider* b = Shape(Vector3::one());
    Vector3 direction;
    float depth = 0;
    // Upright, the offset puts the box above b: no contact.
    EXPECT_FALSE(Physics::ComputePenetration(a, {}, Quaternion::identity(), b, {0, -1.8f, 0},
                                             Quaternion::identity(), direction, depth));
    // Upside down the offset points down into b, which sits 0.2 deep in the box's bottom.
    ASSERT_TRUE(Physics::ComputePenetration(a, {}, Quaternion::Euler(180, 0, 0), b, {0, -1.8f, 0},
                                            Quaternion::identity(), direction, depth));
    // Turned over, a's centre is at y = -1, still above b's at -1.8, so the short way out is up.
    EXPECT_TRUE(Exactly(direction, Vector3::up()));
    EXPECT_NEAR(depth, 0.2f, 1e-6f);
}

TEST_F(PenetrationTest, ShapesTakeTheirTransformsScaleAndCurrentSize) {
    GameObject* parent = GameObject::Create("Scaled");
    parent->transform()->SetLocalScale({2, 2, 2});
    // The box keeps a size of one and gets its doubling from the parent. The pose given to the
    // query has no scale, so the factor has to come from the collider's transform.
    BoxCollider* a = Box({100, 100, 100}, Vector3::one(), Quaternion::identity(), 0, parent->transform());
    BoxCollider* floor = Shape({10, 1, 10});
    Vector3 direction;
    float depth = 0;
    // Twice the size, the box reaches 1 below its centre: 0.1 into the floor.
    ASSERT_TRUE(Physics::ComputePenetration(a, {0, 0.9f, 0}, Quaternion::identity(), floor, {0, -0.5f, 0},
                                            Quaternion::identity(), direction, depth));
    EXPECT_TRUE(Exactly(direction, Vector3::up()));
    EXPECT_NEAR(depth, 0.1f, 1e-6f);
    // A size edit counts at once: this query needs no synchronization.
    a->size = {1, 1.4f, 1};
    // The new half height is 1.4 * 2 / 2 = 1.4, so the box reaches 0.9 - 1.4 = -0.5, half a unit
    // below the floor's top.
    ASSERT_TRUE(Physics::ComputePenetration(a, {0, 0.9f, 0}, Quaternion::identity(), floor, {0, -0.5f, 0},
                                            Quaternion::identity(), direction, depth));
    EXPECT_NEAR(depth, 0.5f, 1e-6f);
}

TEST_F(PenetrationTest, DisabledOrMissingCollidersNeverPenetrate) {
    BoxCollider* a = Shape(Vector3::one());
    BoxCollider* b = Shape(Vector3::one());
    Vector3 direction;
    float depth = 0;
    // The two unit cubes stand 0.5 apart in height and overlap whenever both take part, so a false
    // result comes from the state of the colliders and not from the poses.
    auto query = [&](const Collider* x, const Collider* y) {
        return Physics::ComputePenetration(x, {}, Quaternion::identity(), y, {0, 0.5f, 0},
                                           Quaternion::identity(), direction, depth);
    };
    EXPECT_TRUE(query(a, b));
    a->SetEnabled(false);
    EXPECT_FALSE(query(a, b));
    // Enabled again first, so that the next miss is due to b's inactive object alone, and the null
    // checks fail on the null and not on a.
    a->SetEnabled(true);
    b->gameObject()->SetActive(false);
    EXPECT_FALSE(query(a, b));
    EXPECT_FALSE(query(a, nullptr));
    EXPECT_FALSE(query(nullptr, a));
}

}  // namespace
}  // namespace th::test
