/*
 * Checks how a row of waiting pieces is lined up from a start object, closes up as its pieces are
 * dragged to the floor, and is lined up again when a level is reopened. SetUp builds the floor,
 * the level context and a row with four hidden children, but does not call Init: a test first
 * gives the pieces the states it needs, then Init decides from those states which ones to place.
 * Puts go through the same press, drag and release calls that a finger would cause, and finished
 * steps are read from a counter shared with the level context.
 */
#include <memory>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "level/boxes/Leve4Uniquelogic.h"
#include "level/play/LevelContext.h"
#include "support/MathAsserts.h"

namespace th::test {
namespace {

const Vector3 kCube(0.4f, 0.4f, 0.4f);
const Vector3 kStart(2, 0, 3);
constexpr int kMoveFrames = 30;  // longer than a move up the row

// A row of four pieces starting at (2, 0, 3), authored as the children of the row object.
class OrganizeRowTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        floor = Surface("Floor", Type::地面, {0, -0.05f, 0}, {40, 0.1f, 40});
        level->_context = std::make_shared<LevelContext>(level);
        // The step object gets a pointer to the fixture's own counter, so a test can read the
        // number of finished steps straight from steps.
        level->_context->_curStatus = std::make_unique<CountingStep>(&steps);
        // Built asleep, as a scene file is: the row wakes once its pieces are under it.
        GameObject* go = GameObject::Create("Row");
        go->SetActive(false);
        GameObject* start = GameObject::Create("Start", go->transform());
        start->transform()->SetPosition(kStart);
        row = go->AddComponent<Leve4Uniquelogic>();
        // Set while the row is still asleep, so the start is known by the time it wakes.
        row->StarPosion = start->transform();
        for (int i = 0; i < 4; ++i) {
            // Authored far from the row's line, so a piece that Init failed to move cannot pass
            // for a placed one.
            pieces.push_back(Piece("Piece" + std::to_string(i), kCube, {-5, 0, -5}, go->transform()));
            pieces.back()->gameObject()->SetActive(false);  // restored waiting: hidden
        }
        go->SetActive(true);
    }

    // Drags the piece from where it is onto the floor at the point.
    void PutOnFloor(BaseFunitureRayCast* piece, Vector3 at) {
        // The ray goes down through the piece's current position, so the press follows the piece
        // after the row has closed up.
        Press(piece, Down(piece->transform()->position()));
        piece->OnDrag(Down(at));
        piece->EndDrag(false);
        // A failed assert returns from this helper only; the calling test runs on.
        ASSERT_EQ(piece->Message.FunitureState, FunitureState::Active);
    }

    // Place 0 is the start itself and places go 1.2 apart towards minus z: Place(2) is (2, 0, 3 -
    // 2.4) = (2, 0, 0.6).
    static Vector3 Place(int k) { return kStart + Vector3(0, 0, -1.2f * static_cast<float>(k)); }

    ObjType* floor = nullptr;
    Leve4Uniquelogic* row = nullptr;
    std::vector<BaseFunitureRayCast*> pieces;
    int steps = 0;
};

TEST_F(OrganizeRowTest, AFreshLevelLinesEveryPieceUpAlongMinusZFromTheStart) {
    row->Init(OrganizeBoxMessage{});
    ASSERT_EQ(row->DragFuniture.size(), 4u) << "the pieces under the row make it";
    // Written out instead of taken from Place, so the spacing is checked against plain numbers.
    const Vector3 expected[] = {{2, 0, 3}, {2, 0, 1.8f}, {2, 0, 0.6f}, {2, 0, -0.6f}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ExpectNear(pieces[i]->transform()->position(), expected[i], 1e-5f);
        EXPECT_TRUE(pieces[i]->gameObject()->activeSelf());
        // The message must follow the move, or it would still hold the position from before the
        // line-up.
        ExpectNear(pieces[i]->Message.LocalPosion, pieces[i]->transform()->localPosition(), 1e-6f);
    }
    EXPECT_EQ(row->GetNotActiveCount(), 4);
    EXPECT_EQ(row->GetDragCount(), 1);  // the whole row is one action of the step
    EXPECT_EQ(row->CheckStar({0, 1, 2, 3}), 3);
    // Two of four pieces give 1, which is what 3 * 2 / 4 comes to in whole numbers.
    EXPECT_EQ(row->CheckStar({0, 1}), 1);
}

TEST_F(OrganizeRowTest, TheRowClosesUpAfterEveryPutAndTheLastPutAndEveryLaterOneFinishAStep) {
    row->Init(OrganizeBoxMessage{});
    const Vector3 targets[] = {{-2, 0, -2}, {-1, 0, -2}, {0, 0, -2}, {1, 0, -2}};
    for (int put = 0; put < 4; ++put) {
        SCOPED_TRACE(put);
        PutOnFloor(pieces[static_cast<size_t>(put)], targets[put]);
        Frames(kMoveFrames);
        // Piece numbers shift down by the pieces already put: after put 1, pieces 2 and 3 wait at
        // Place(0) and Place(1).
        for (int waiting = put + 1; waiting < 4; ++waiting)
            ExpectNear(pieces[static_cast<size_t>(waiting)]->transform()->position(),
                       Place(waiting - put - 1), 1e-4f);
        EXPECT_EQ(steps, put == 3 ? 1 : 0);
    }
    // The row is empty by now, so moving a standing piece again takes the count from 1 to 2.
    PutOnFloor(pieces[0], {-2, 0, 2});
    EXPECT_EQ(steps, 2);
}

TEST_F(OrganizeRowTest, AReopenedLevelLinesUpOnlyTheWaitingPiecesWithoutGaps) {
    struct Case {
        std::vector<int> put;      // pieces standing in the room already
        std::vector<int> waiting;  // the others, in row order
    };
    // In the first case pieces 1 and 3 must take places 0 and 1 (z 3 and 1.8), not the places of
    // their own indices.
    const Case cases[] = {{{0, 2}, {1, 3}}, {{1}, {0, 2, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.put.front());
        // Both cases use the same four pieces, so state and position left by the first are reset
        // here.
        for (BaseFunitureRayCast* piece : pieces) {
            piece->Message.FunitureState = FunitureState::NotActive;
            piece->transform()->SetPosition({-5, 0, -5});
        }
        std::vector<Vector3> standing;
        for (int i : c.put) {
            BaseFunitureRayCast* piece = pieces[static_cast<size_t>(i)];
            piece->transform()->SetPosition({static_cast<float>(i), 0, -3});
            Stand(piece, floor);
            // Read after Stand, so a change Stand makes to the pose is not blamed on Init.
            standing.push_back(piece->transform()->position());
        }
        row->Init(OrganizeBoxMessage{});
        for (size_t k = 0; k < c.waiting.size(); ++k)
            ExpectNear(pieces[static_cast<size_t>(c.waiting[k])]->transform()->position(),
                       Place(static_cast<int>(k)), 1e-5f);
        for (size_t j = 0; j < c.put.size(); ++j)
            ExpectNear(pieces[static_cast<size_t>(c.put[j])]->transform()->position(), standing[j], 1e-6f);
        EXPECT_EQ(row->GetNotActiveCount(), static_cast<int32_t>(c.waiting.size()));
    }
}

TEST_F(OrganizeRowTest, ATapOnTheRowReadiesItsWaitingPiecesOneByOne) {
    Stand(pieces[0], floor);
    row->Init(OrganizeBoxMessage{});
    // One tap more than there are waiting pieces: the extra one must neither ready the standing
    // piece 0 nor put a waiting piece into the room.
    for (int tap = 0; tap < 4; ++tap)
        row->EndDrag(true);
    EXPECT_FALSE(pieces[0]->Furniture->isFirstPutFromOrigriBox);
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_TRUE(pieces[i]->Furniture->isFirstPutFromOrigriBox);
        EXPECT_EQ(pieces[i]->Message.FunitureState, FunitureState::NotActive);
    }
    EXPECT_EQ(row->currentPutid, 3);
}

}  // namespace
}  // namespace th::test
