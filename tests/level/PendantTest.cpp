/*
 * Checks that a wall pendant takes the side of the wall it is over and turns a quarter when that
 * is not the side it was modelled for. The first test hands surfaces straight to UpdByPutOBj,
 * while the second reaches the same result through a press and drag rays. After a change the side,
 * the piece's rotation and the side and rotation in its message have to agree.
 */
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "level/drag/PendantRaycast.h"
#include "support/MathAsserts.h"

namespace th::test {
namespace {

using Side = PendantRaycast::PendantType;

// Where a rotation points a piece's front.
Vector3 Facing(Quaternion q) {
    // Comparing fronts avoids a false mismatch between a quaternion and its negative, which are
    // the same rotation. A roll about the front itself would go unnoticed.
    return q * Vector3::forward();
}

// A room corner: the left wall along x = -3 and the right wall along z = 3 over a floor.
class PendantTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        floor = Surface("Floor", Type::地面, {0, -0.05f, 0}, {6, 0.1f, 6});
        // The walls are 0.1 thick and centred on the corner lines, so their inner faces lie at x =
        // -2.95 and z = 2.95.
        leftWall = Surface("LeftWall", Type::左墙, {-3, 1.5f, 0}, {0.1f, 3, 6});
        rightWall = Surface("RightWall", Type::右墙, {0, 1.5f, 3}, {6, 3, 0.1f});
        shelf = Surface("Shelf", Type::书架, {1, 0.5f, 1}, {1, 0.1f, 0.4f});
    }

    // The pendant is 0.05 deep and centred at z 2.9, so its back is at 2.925, just clear of the
    // right wall's face at 2.95.
    PendantRaycast* Pendant(const std::string& name, Side modelled) {
        PendantRaycast* made = Piece<PendantRaycast>(name, {0.4f, 0.4f, 0.05f}, {0, 1.5f, 2.9f});
        made->_initstate = modelled;  // as a scene file authors it, and its creation copies it
        made->setType = modelled;
        made->Furniture->Rules->GuazaiFuniture();
        return made;
    }

    ObjType* Surface(const std::string& name, Type kind, Vector3 center, Vector3 size) {
        return LevelFixture::Surface(name, kind, center, size);
    }

    ObjType* floor = nullptr;
    ObjType* leftWall = nullptr;
    ObjType* rightWall = nullptr;
    ObjType* shelf = nullptr;
};

TEST_F(PendantTest, APendantTurnsToTheWallItIsOverAndKeepsItsSideElsewhere) {
    struct Case {
        Side modelled;
        std::vector<std::string> over;  // surfaces in turn; "": no surface
        Side side;
        float turn;  // degrees about the vertical axis from its startup rotation
    };
    // The turn depends on both the modelled side and the current one: modelled right and now left
    // is -90, modelled left and now right is 90, equal sides give 0. The floor and the shelf leave
    // the last side in place, while no surface at all brings back the modelled side.
    const std::vector<Case> cases = {
        {Side::right, {"RightWall"}, Side::right, 0},
        {Side::right, {"LeftWall"}, Side::left, -90},
        {Side::right, {"LeftWall", "Floor"}, Side::left, -90},
        {Side::right, {"LeftWall", "Shelf"}, Side::left, -90},
        {Side::right, {"LeftWall", ""}, Side::right, 0},
        {Side::left, {"LeftWall"}, Side::left, 0},
        {Side::left, {"RightWall"}, Side::right, 90},
        {Side::left, {"RightWall", "LeftWall"}, Side::left, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        PendantRaycast* pendant = Pendant("Frame" + std::to_string(n++), c.modelled);
        // Checked before a surface is given: a fresh message must already carry the modelled side.
        const FunitureMessage fresh = pendant->InitFunMessage(pendant->Message.Id);
        EXPECT_EQ(fresh.TypeState, static_cast<int32_t>(c.modelled));
        for (const std::string& name : c.over)
            pendant->UpdByPutOBj(name.empty() ? nullptr : GameObject::Find(name)->GetComponent<ObjType>());
        EXPECT_EQ(pendant->Initstate(), c.side);
        EXPECT_EQ(pendant->Message.TypeState, static_cast<int32_t>(c.side));
        ExpectNear(Facing(pendant->transform()->rotation()), Facing(Quaternion::Euler(0, c.turn, 0)));
        ExpectNear(Facing(pendant->Message.Rotation), Facing(Quaternion::Euler(0, c.turn, 0)));
        // The pendants of all cases are made at the same spot, so the finished one is hidden
        // before the next appears.
        pendant->gameObject()->SetActive(false);
    }
}

TEST_F(PendantTest, DraggedFromTheRightWallOverTheLeftWallItTurnsTowardsTheRoom) {
    PendantRaycast* frame = Pendant("Frame", Side::right);
    // The drag starts from a pendant already standing on the right wall, so the turn below comes
    // from the change of wall.
    Stand(frame, rightWall);
    Press(frame, Ray({0, 1.5f, 0}, Vector3::forward()));
    // From the middle of the room this ray runs along minus x and meets the left wall at x =
    // -2.95.
    frame->OnDrag(Ray({0, 1.5f, 0}, Vector3::left()));
    ExpectNear(Facing(frame->transform()->rotation()), Facing(Quaternion::Euler(0, -90, 0)));
    EXPECT_EQ(frame->Initstate(), Side::left);

    frame->OnDrag(Down({0, 0, 0}));  // the floor is no surface for a pendant: it keeps the left side
    EXPECT_EQ(frame->Initstate(), Side::left);
    ExpectNear(Facing(frame->transform()->rotation()), Facing(Quaternion::Euler(0, -90, 0)));
}

}  // namespace
}  // namespace th::test
