/*
 * Checks whether a piece may stand at its pose and, if not, where turning or nudging puts it.
 * CheckColliderCanput judges a single pose and hands back the bounds of what blocks it; doPutTest
 * tries the pose as it is, then turned in place, then the four sides of the blocker, and reports
 * the spot through both the piece and the point. A refusal by a standing piece logs a warning, so
 * the warnings serve as a record of the tries. The tester also keeps a list of fixed bounds, which
 * tests with several fixed boxes clear between cases.
 */
#include <cmath>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "level/drag/PendantRaycast.h"
#include "support/MathAsserts.h"

namespace th::test {
namespace {

// A cube covers the same ground after a quarter turn, and two of them side by side have their
// centres exactly 0.4 apart.
const Vector3 kPieceSize(0.4f, 0.4f, 0.4f);

class PlacementTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        floor = Surface("Floor", Type::地面, {0, -0.05f, 0}, {40, 0.1f, 40});
    }

    // The blocker named in each collision warning, in order (names are two letters).
    std::vector<std::string> Blockers() const {
        std::vector<std::string> names;
        for (const std::string& w : Warnings()) {
            // The blocker's name stands right before the run of spaces and the tested piece's name
            // after it, so the two characters before the run are the end of the blocker's name. A
            // longer name would be cut: "Lamp" would give "mp".
            size_t at = w.find("            ");
            if (at != std::string::npos && at >= 2) names.push_back(w.substr(at - 2, 2));
        }
        return names;
    }

    // Stand makes the piece Active on the floor; a piece that is only created would not block
    // others.
    BaseFunitureRayCast* Standing(const std::string& name, Vector3 at, Vector3 size = kPieceSize) {
        BaseFunitureRayCast* piece = Piece(name, size, at);
        Stand(piece, floor);
        return piece;
    }

    ObjType* floor = nullptr;
};

TEST_F(PlacementTest, AFixedColliderMayTouchAPieceFromBelowButNotFromAbove) {
    BaseFunitureRayCast* chair = Piece("Chair", kPieceSize, {0, 0, 0});
    // With half a height of 0.5, centre -0.495 puts the box's top at 0.005 and -0.48 puts it at
    // 0.02, so the allowance from below lies between the two. From above, centre 0.895 puts the
    // underside at 0.395, only 0.005 into the chair, and is refused all the same.
    struct Case {
        const char* name;
        Vector3 fixedCenter;
        bool free;
    };
    // The chair spans y 0 .. 0.4; each fixed box is 1 high.
    const Case cases[] = {
        {"sunk 0.005 into the floor", {0, -0.495f, 0}, true},
        {"sunk 0.02 into the floor", {0, -0.48f, 0}, false},
        {"touched 0.005 from above", {0, 0.895f, 0}, false},
        {"clear above", {0, 0.95f, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied before the new box is made, so bounds from the previous case cannot decide this
        // one.
        tester->BoxObjTypeBounds.clear();
        BoxCollider* fixed = Fixed("Fixed", c.fixedCenter, {4, 1, 4});
        Bounds blocker;
        EXPECT_EQ(tester->CheckColliderCanput(chair, floor, blocker), c.free);
        fixed->gameObject()->SetActive(false);
        // The list is not emptied before this call, so switching the object off must be enough to
        // free the spot.
        EXPECT_TRUE(tester->CheckColliderCanput(chair, floor, blocker));  // inactive ones take no part
    }
}

TEST_F(PlacementTest, StandingPiecesBlockFromAPenetrationOfAHundredth) {
    // Small cubes, so that the depths come out exactly: 0.02 wide, centres 0.011 or 0.01 apart.
    const Vector3 small(0.02f, 0.02f, 0.02f);
    BaseFunitureRayCast* chair = Piece("Chair", small, {0, 0, 0});
    struct Case {
        float x;
        float depth;
        bool free;
    };
    // The depth is the width less the distance: 0.02 - 0.011 = 0.009 passes, 0.02 - 0.01 = 0.01
    // blocks, so the limit itself already counts as a collision.
    for (Case c : {Case{0.011f, 0.009f, true}, Case{0.01f, 0.01f, false}}) {
        SCOPED_TRACE(c.depth);
        BaseFunitureRayCast* other = Standing("Other", {c.x, 0, 0}, small);
        Vector3 direction;
        float depth = 0;
        // The depth is measured first, so a wrong answer below can be told from cubes that were
        // not set up as deep as intended.
        ASSERT_TRUE(Physics::ComputePenetration(other->Boxcollider.get(), other->transform()->position(),
                                                other->transform()->rotation(), chair->Boxcollider.get(),
                                                chair->transform()->position(),
                                                chair->transform()->rotation(), direction, depth));
        EXPECT_NEAR(depth, c.depth, 1e-7f);
        Bounds blocker;
        EXPECT_EQ(tester->CheckColliderCanput(chair, floor, blocker), c.free);
        // A piece not standing in the room (in a box, stored) never blocks.
        other->Message.FunitureState = FunitureState::NotActive;
        // The cube stays where it is, so being NotActive also keeps it out of the next case.
        EXPECT_TRUE(tester->CheckColliderCanput(chair, floor, blocker));
    }
}

TEST_F(PlacementTest, OnlyAPieceOrAPieceTopGivesAPlaceToNudgeAround) {
    struct Case {
        const char* name;
        bool underPieceTop;
    };
    for (const Case& c : {Case{"a wall", false}, Case{"the base under a cabinet's top", true}}) {
        SCOPED_TRACE(c.name);
        tester->BoxObjTypeBounds.clear();
        Transform* parent = nullptr;
        if (c.underPieceTop)
            parent = Surface("DragFunitureObjtype", Type::拖动物体, {0, 1, 0}, {1, 0.05f, 1})->transform();
        // Spans x -0.5 to 0.5 and z -1 to 1, while the chair starts at x 0.2, so they overlap by
        // 0.3 in both cases; only the parent differs.
        Fixed("Blocker", {0, 0.5f, 0}, {1, 1, 2}, parent);
        BaseFunitureRayCast* chair = Piece("Chair", kPieceSize, {0.4f, 0, 0.1f});

        Vector3 point = chair->transform()->position();
        bool put = tester->doPutTest(chair, floor, point);
        EXPECT_EQ(put, c.underPieceTop);
        if (put) {
            // The blocker's half width and the chair's give 0.5 + 0.2 = 0.7, and z moves from 0.1
            // to the blocker's centre.
            ExpectNear(point, {0.7f, 0, 0}, 1e-5f);  // flush against the blocker's +x side
        } else {
            ExpectNear(chair->transform()->position(), {0.4f, 0, 0.1f}, 1e-6f);  // left where it was
            // A refusal restores the position but not the rotation, so callers must not take false
            // to mean an untouched piece.
            EXPECT_TRUE(chair->IsTurned());
        }
        // Fixed colliders refuse without logging; the collision warning is for standing pieces.
        EXPECT_TRUE(Warnings().empty());
        chair->gameObject()->SetActive(false);
    }
}

TEST_F(PlacementTest, TheNudgeTriesTheFourSidesOfTheBlockerInOrder) {
    struct Case {
        const char* name;
        Vector3 offset;           // of the piece from the blocker
        Vector3 blockedSpots[3];  // taken by other standing pieces, in the order they are tried
        Vector3 freeSpot;
    };
    // The axis with the larger offset goes first, then the other, then the opposite sides in the
    // same order. An offset of (0.3, 0.1) gives +x, +z, -x, -z, and (0.1, 0.3) gives +z, +x, -z,
    // -x. Three spots are taken, so only the fourth is left.
    const Case cases[] = {
        {"further off on x", {0.3f, 0, 0.1f}, {{0.4f, 0, 0}, {0, 0, 0.4f}, {-0.4f, 0, 0}}, {0, 0, -0.4f}},
        {"further off on z", {0.1f, 0, 0.3f}, {{0, 0, 0.4f}, {0.4f, 0, 0}, {0, 0, -0.4f}}, {-0.4f, 0, 0}},
    };
    float x = -15;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs.Clear();
        // The groups stand at x -5 and 5, too far apart to touch and both over the floor, which
        // reaches from -20 to 20.
        x += 10;
        const Vector3 base(x, 0, 0);
        Standing("B0", base);
        Standing("P1", base + c.blockedSpots[0]);
        Standing("P2", base + c.blockedSpots[1]);
        Standing("P3", base + c.blockedSpots[2]);
        BaseFunitureRayCast* cube = Piece("Cube", kPieceSize, base + c.offset);

        Vector3 point = cube->transform()->position();
        // The free fourth side adds no warning, so two tries in place and three taken sides for
        // each rotation make the eight names below.
        ASSERT_TRUE(tester->doPutTest(cube, floor, point));
        ExpectNear(point, base + c.freeSpot, 1e-5f);
        ExpectNear(cube->transform()->position(), base + c.freeSpot, 1e-5f);
        // Plain, then turned in place; then the sides unturned, then the sides turned.
        EXPECT_EQ(Blockers(), (std::vector<std::string>{"B0", "B0", "P1", "P2", "P3", "P1", "P2", "P3"}));
        EXPECT_TRUE(cube->IsTurned());  // both spots alike: the turned one is kept
    }
}

TEST_F(PlacementTest, APieceThatFitsTurnedInPlaceStaysTurned) {
    Standing("B0", {0.3f, 0, 0}, {0.4f, 0.4f, 2});                                // from x 0.1
    // Turned, the bench is only 0.2 wide along x and spans -0.4 to -0.2, well clear of the blocker
    // at 0.1.
    BaseFunitureRayCast* bench = Piece("Bench", {1, 0.4f, 0.2f}, {-0.3f, 0, 0});  // reaches x 0.2
    Vector3 point = bench->transform()->position();
    ASSERT_TRUE(tester->doPutTest(bench, floor, point));
    EXPECT_TRUE(bench->IsTurned());
    ExpectNear(bench->transform()->position(), {-0.3f, 0, 0}, 1e-5f);
    ExpectNear(point, {-0.3f, 0, 0}, 1e-6f);
}

TEST_F(PlacementTest, ACarriedPiecesOverlapRefusesItsCarrier) {
    BaseFunitureRayCast* cabinet = Standing("Cabinet", {0, 0, 0}, {1, 1, 1});
    ObjType* top = OwnTop(cabinet, {1, 1, 1});
    BaseFunitureRayCast* vase = Piece("Vase", {0.2f, 0.2f, 0.2f}, {0.3f, 1, 0.3f});
    Stand(vase, top);
    // The ray at x 0, z 0 misses the vase, which begins at 0.2 on both axes, and so picks up the
    // cabinet with the vase on it.
    Press(cabinet, Down({0, 1, 0}));

    cabinet->setPosion({3, 0, 0});
    // Moving a transform does not by itself update its collider for physics queries; without this
    // the check could use the old place.
    Physics::SyncTransforms();
    Bounds blocker;
    EXPECT_TRUE(tester->CheckColliderCanput(cabinet, floor, blocker));

    // A lamp hanging where the vase would go, clear of the cabinet itself.
    BaseFunitureRayCast* lamp = Piece("Lamp", {0.4f, 0.4f, 0.4f}, {3.3f, 1.1f, 0.3f});
    // Set by hand because the lamp hangs free and has no surface to stand on. Its underside at 1.1
    // clears the cabinet's top at 1 but cuts 0.1 into the vase, which reaches 1.2.
    lamp->Message.FunitureState = FunitureState::Active;
    Physics::SyncTransforms();
    EXPECT_FALSE(tester->CheckColliderCanput(cabinet, floor, blocker));
    ASSERT_EQ(Warnings().size(), 1u);
    // The piece named last is the carried vase, not the cabinet being tested; the size is the
    // lamp's.
    EXPECT_EQ(Warnings()[0], "和其他家具有碰撞Floor(0.40, 0.40, 0.40)Lamp            Vase");
    ExpectNear(blocker.center, lamp->Boxcollider->bounds().center, 1e-6f);
}

TEST_F(PlacementTest, PendantsAreNeverTurnedOrNudged) {
    Standing("B0", {0, 0, 0});
    // For an ordinary cube at this offset the first side tried would be x 0.4, which is free here,
    // so the refusal comes from its being a pendant.
    PendantRaycast* frame = Piece<PendantRaycast>("Frame", kPieceSize, {0.3f, 0, 0.1f});
    frame->_bDoRatateCheck = true;  // even a pendant allowed to turn is left alone
    Vector3 point = frame->transform()->position();
    EXPECT_FALSE(tester->doPutTest(frame, floor, point));
    ExpectNear(frame->transform()->position(), {0.3f, 0, 0.1f}, 1e-6f);
    EXPECT_TRUE(frame->transform()->rotation() == Quaternion::identity());
    EXPECT_EQ(Warnings().size(), 1u);  // the plain test only
}

TEST_F(PlacementTest, TheCollisionWarningNamesSurfaceSizeBlockerAndPiece) {
    Standing("Bookcase", {0, 0, 0}, {1.5f, 2, 0.5f});
    BaseFunitureRayCast* chair = Piece("Chair", kPieceSize, {0.5f, 0, 0});
    Bounds blocker;
    ASSERT_FALSE(tester->CheckColliderCanput(chair, floor, blocker));
    // Without a surface the check still runs, and the warning just leaves the surface name out.
    ASSERT_FALSE(tester->CheckColliderCanput(chair, nullptr, blocker));
    EXPECT_EQ(Warnings(),
              (std::vector<std::string>{"和其他家具有碰撞Floor(1.50, 2.00, 0.50)Bookcase            Chair",
                                        "和其他家具有碰撞(1.50, 2.00, 0.50)Bookcase            Chair"}));
}

TEST_F(PlacementTest, BoundsOverlapUnlessMoreThanAThousandthApart) {
    const Bounds a({0, 0, 0}, {1, 1, 1});
    // Unit boxes with centres 1 apart touch with no gap and still overlap; 1.0005 leaves a gap of
    // 0.0005, within the margin, and 1.002 leaves 0.002, beyond it. The last check swaps the
    // boxes, as the order must not matter.
    EXPECT_TRUE(CurrentLevelColliderManager::CheckOverlaps(a, Bounds({1, 0, 0}, {1, 1, 1})));
    EXPECT_TRUE(CurrentLevelColliderManager::CheckOverlaps(a, Bounds({0, 1.0005f, 0}, {1, 1, 1})));
    EXPECT_FALSE(CurrentLevelColliderManager::CheckOverlaps(a, Bounds({0, 0, 1.002f}, {1, 1, 1})));
    EXPECT_FALSE(CurrentLevelColliderManager::CheckOverlaps(Bounds({0, 0, 1.002f}, {1, 1, 1}), a));
}

}  // namespace
}  // namespace th::test
