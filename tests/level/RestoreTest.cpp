/*
 * Checks how a piece comes back from its saved message: shown or hidden, in which state, on which
 * surface and under which parent. A case builds a fresh piece, spoils its scale and first-put
 * flag, fills a message and calls Init. Only a piece saved as Active whose surface is found takes
 * the saved pose; the others keep the authored one.
 */
#include <string>

#include "LevelFixture.h"
#include "support/MathAsserts.h"

namespace th::test {
namespace {

class RestoreTest : public LevelFixture {};

TEST_F(RestoreTest, EachSavedStateRestoresItsPiece) {
    ObjType* floor = Surface("Floor", Type::地面, {0, -0.05f, 0}, {40, 0.1f, 40});
    ObjType* table = Surface("Table", Type::桌子, {3, 0.95f, 0}, {1, 0.1f, 1});
    struct Case {
        const char* name;
        FunitureState saved;
        // Matches the ObjTypeId of a surface. Here -1 stands for none and passes silently, while
        // an id that no surface has gives one warning.
        int32_t parentId;
        bool standsFromStart;
        bool shown;
        FunitureState restored;
        bool onTable;
        bool underLevel;
        bool warns;
    };
    // The last two cases name the floor, which does exist, yet their pieces end up under the level
    // with no surface: a valid id alone does not put a piece back. A piece left mid-drag still
    // comes back shown and Active.
    const Case cases[] = {
        {"in a box", FunitureState::NotActive, -1, false, false, FunitureState::NotActive, false, false,
         false},
        {"standing from the start, new save", FunitureState::NotActive, -1, true, true, FunitureState::Active,
         false, false, false},
        {"standing on the table", FunitureState::Active, table->ObjTypeId, false, true, FunitureState::Active,
         true, false, false},
        {"standing from the start, saved", FunitureState::Active, -1, true, true, FunitureState::Active,
         false, false, false},
        {"standing on a surface that is gone", FunitureState::Active, 7, false, true, FunitureState::Active,
         false, false, true},
        {"left mid-drag", FunitureState::Drag, floor->ObjTypeId, false, true, FunitureState::Active, false,
         true, false},
        {"stored away", FunitureState::FinishStorage, floor->ObjTypeId, false, false,
         FunitureState::FinishStorage, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Warnings are counted per case, so those of earlier cases must go.
        logs.Clear();
        BaseFunitureRayCast* piece = Piece(c.name, {0.2f, 0.2f, 0.2f}, {-3, 0, -3});
        ObjType* top = OwnTop(piece, {0.2f, 0.2f, 0.2f});
        piece->Furniture->ActiveOnGameBegin = c.standsFromStart;
        // Set beforehand so that the check on shown pieces proves Init cleared it.
        piece->Furniture->isFirstPutFromOrigriBox = true;
        piece->transform()->SetLocalScale({2, 2, 2});
        // Starting from the piece's own message keeps the fields that the case does not set
        // consistent with the piece.
        FunitureMessage message = piece->InitFunMessage(12);
        message.FunitureState = c.saved;
        message.ParentId = c.parentId;
        // Differs from the authored pose in position and rotation, so the checks can tell which of
        // the two was applied.
        message.LocalPosion = {0.1f, 0.05f, -0.2f};
        message.Rotation = Quaternion::Euler(0, 90, 0);

        piece->Init(message);
        EXPECT_EQ(piece->Furniture->Id, 12);
        EXPECT_EQ(piece->gameObject()->activeSelf(), c.shown);
        EXPECT_EQ(piece->Message.FunitureState, c.restored);
        // This follows the saved state, not the restored one: a piece saved mid-drag or standing
        // from the start in a new save becomes Active, but its top stays off.
        EXPECT_EQ(top->ColloderState(), c.saved == FunitureState::Active);
        EXPECT_EQ(piece->CurrentPutObj() == table, c.onTable);
        if (c.shown) {
            EXPECT_FALSE(piece->Furniture->isFirstPutFromOrigriBox);
        }
        if (c.onTable) {
            EXPECT_EQ(piece->transform()->parent(), table->transform());
            ExpectNear(piece->transform()->localPosition(), {0.1f, 0.05f, -0.2f}, 1e-6f);
            EXPECT_TRUE(piece->transform()->rotation() == Quaternion::Euler(0, 90, 0));
            ExpectNear(piece->transform()->localScale(), {1, 1, 1}, 1e-6f);  // back to the startup scale
            // The link has to hold both ways: the piece knows its surface, and the surface lists
            // the piece as its latest.
            EXPECT_EQ(table->lstPutFurnitures.back().get(), piece->Furniture.get());
        } else {
            EXPECT_EQ(piece->CurrentPutObj(), nullptr);
            ExpectNear(piece->transform()->position(), {-3, 0, -3}, 1e-6f);  // the authored pose
        }
        EXPECT_EQ(piece->transform()->parent() == level->transform(), c.underLevel);
        EXPECT_EQ(Warnings().size(), c.warns ? 1u : 0u);
    }
}

}  // namespace
}  // namespace th::test
