/*
 * Covers two kinds of boxes: organize boxes, which hand out furniture piece by piece, and storage
 * boxes, which take pieces in. A tap pops one piece out, and putting it down finishes a step and
 * brings the next, until the empty box disappears. Pieces are restored from their records first
 * and then the box, whose Init() works out what is still inside. A counting step stands in for the
 * level's real one, and time passes at 60 frames a second.
 */
#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "config/GlobalFunc.h"
#include "fx/SpriteRenderEffect.h"
#include "level/boxes/OrganizeBox.h"
#include "level/boxes/Storagebox.h"
#include "level/furniture/LevelEffect.h"
#include "level/play/ILevelStatus.h"
#include "level/play/LevelContext.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "support/MathAsserts.h"

namespace th::test {
namespace {

using Sound = LevelServices::Sound;

const Vector3 kCup(0.3f, 0.3f, 0.3f);

class BoxesTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        floor = Surface("Floor", Type::地面, {0, -0.05f, 0}, {40, 0.1f, 40});
        level->_context = std::make_shared<LevelContext>(level);
        // Replaces the current step by one that counts into `steps`, so a test can tell how often
        // a step was finished without running a real one.
        level->_context->_curStatus = std::make_unique<CountingStep>(&steps);
        // Keeps the names in the order in which the pieces are handed out. The any_cast throws if
        // the payload is anything but a std::string.
        GlobalFunc::A(GameEvent::FunitureGet, ActionGameEvent(this, "get", [this](const std::any& payload) {
                          handedOut.push_back(std::any_cast<std::string>(payload));
                      }));
        // The level's effect player with its puff and pop waiting hidden.
        auto* effects = GameObject::Create("Effect")->AddComponent<LevelEffect>();
        effects->GetFormBox = HiddenEffect("GetFormBox");
        effects->Remove = HiddenEffect("Remove");
        level->Effect = effects;
    }

    // The object is switched off before its components are added, so the effect starts out hidden
    // and a test can see when it gets shown.
    static SpriteRenderEffect* HiddenEffect(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        go->AddComponent<SpriteRenderer>();
        return go->AddComponent<SpriteRenderEffect>();
    }

    // An organize box at (-3, 0, -3) with its spawn point above it and `count` pieces inside, restored
    // from a fresh save (the pieces hidden in the box).
    OrganizeBox* Box(int count, Vector3 pieceScale = {1, 1, 1}) {
        GameObject* go = GameObject::Create("OrganizeBox");
        go->transform()->SetPosition({-3, 0, -3});
        GameObject* model = GameObject::Create("Model", go->transform());
        GameObject* spawn = GameObject::Create("Spawn", go->transform());
        // Relative to the box at (-3, 0, -3), which puts the spawn point at (-3, 1, -2) in the
        // world.
        spawn->transform()->SetLocalPosition({0, 1, 1});
        auto* box = go->AddComponent<OrganizeBox>();
        box->Box = model;
        box->spawnPosion = spawn->transform();
        for (int i = 0; i < count; ++i) {
            BaseFunitureRayCast* piece =
                Piece("Piece" + std::to_string(i), kCup, {-3, 0, -3}, go->transform());
            // The scale is set both on the transform and as the animation's target size, so the
            // pop-out from zero has to end at pieceScale.
            piece->transform()->SetLocalScale(pieceScale);
            piece->Furniture->Annimation->_setScale = pieceScale;
            // A fresh record leaves the piece inactive, which is what counts as being inside the
            // box.
            piece->Init(piece->InitFunMessage(piece->Furniture->Id));
            box->_baseFurnitures.emplace_back(piece->Furniture);
        }
        // Comes after the pieces are restored and listed, because the box takes stock of them in
        // its first Init() and ignores a later one.
        box->Init(OrganizeBoxMessage{});
        return box;
    }

    // Drags the piece onto the floor at `at` and lets go there.
    void PutOnFloor(BaseFunitureRayCast* piece, Vector3 at) {
        // Plays a whole drag: the press at the piece's own place, one move to the target, and a
        // release that isn't a tap.
        Press(piece, Down(piece->transform()->position()));
        piece->OnDrag(Down(at));
        piece->EndDrag(false);
    }
    BaseFunitureRayCast* PieceOf(OrganizeBox* box, int i) const {
        // The index isn't checked, so `i` must be below the number of pieces in the box.
        return box->_baseFurnitures[static_cast<size_t>(i)]->RayCast.get();
    }

    ObjType* floor = nullptr;
    // CountingStep holds the address of this counter.
    int steps = 0;
    std::vector<std::string> handedOut;
};

TEST_F(BoxesTest, ABoxHandsOutOnePieceAtATimeThroughTapsAndPuts) {
    // A scale other than 1 shows that the pop restores the piece's own size and not just unit
    // scale.
    OrganizeBox* box = Box(3, {1.5f, 1.5f, 1.5f});
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(PieceOf(box, i)->gameObject()->activeSelf());
    EXPECT_EQ(box->GetNotActiveCount(), 3);
    EXPECT_EQ(box->GetDragCount(), 3);

    // The first tap pops piece 0 out at the spawn point: from nothing inside the box to full size.
    box->EndDrag(true);
    BaseFunitureRayCast* first = PieceOf(box, 0);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_EQ(first->transform()->parent(), box->spawnPosion.get());
    EXPECT_TRUE(first->Furniture->isFirstPutFromOrigriBox);
    // At the tap the piece already hangs under the spawn point, but it is still at the box's place
    // with no size.
    ExpectNear(first->transform()->localScale(), Vector3::zero(), 1e-6f);
    ExpectNear(first->transform()->position(), {-3, 0, -3}, 1e-5f);
    EXPECT_EQ(sounds, std::vector<Sound>{Sound::GetFormBoxEffect});
    EXPECT_TRUE(handedOut.empty()) << "the piece moves only after the squash";
    // Half a second is 30 frames and the extra one lets the end take effect; likewise 19 frames
    // for the 18 of the pop.
    Frames(31);  // the squash's half second
    EXPECT_EQ(handedOut, std::vector<std::string>{"Piece0"});
    EXPECT_TRUE(first->JudgeColloder) << "an enlarged grab collider while it waits";
    Frames(19);  // the 0.3 s pop
    ExpectNear(first->transform()->position(), box->spawnPosonvector, 1e-5f);
    ExpectNear(first->transform()->localScale(), {1.5f, 1.5f, 1.5f}, 1e-5f);

    // A second tap while it waits changes nothing.
    box->EndDrag(true);
    // The index already names the next piece, yet that piece stays inside until the waiting one is
    // put down.
    EXPECT_EQ(box->currentPutid, 1);
    EXPECT_FALSE(PieceOf(box, 1)->gameObject()->activeSelf());

    // Putting it finishes a step and the put hands out the next piece.
    PutOnFloor(first, {1, 0, 1});
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(first->JudgeColloder);
    EXPECT_TRUE(PieceOf(box, 1)->gameObject()->activeSelf());
    // Squash and pop take 0.5 s + 0.3 s, or 48 frames, so after 60 the next piece is ready to be
    // grabbed.
    Frames(60);
    PutOnFloor(PieceOf(box, 1), {2, 0, 1});
    EXPECT_EQ(steps, 2);
    Frames(60);
    EXPECT_TRUE(box->gameObject()->activeSelf());
    PutOnFloor(PieceOf(box, 2), {3, 0, 1});
    // After the last put the box is empty: it goes with a puff and finishes its own step.
    EXPECT_EQ(handedOut, (std::vector<std::string>{"Piece0", "Piece1", "Piece2"}));
    EXPECT_FALSE(box->gameObject()->activeSelf());
    // Three puts and the box's own step make four.
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), Sound::RemoveEffect), 1);
    EXPECT_TRUE(level->Effect->Remove->gameObject()->activeSelf());
    ExpectNear(level->Effect->Remove->transform()->position(), {-3, 0, -3}, 1e-6f);

    // Gone, it still finishes a step at every later put, with no second puff.
    sounds.clear();
    Frames(60);
    PutOnFloor(first, {-1, 0, 2});
    // Only one step is added: putting down a piece that was placed before finishes none of its
    // own.
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), Sound::RemoveEffect), 0);
}

TEST_F(BoxesTest, TheDragStepNeedsOneActionPerPieceOfTheBoxesAndStopsCountingThere) {
    OrganizeBox* box = Box(3);
    // The box has to be listed before the step begins, because the total is taken from the boxes
    // known then.
    saver->OrganizeBoxs.emplace_back(box);
    // A new context replaces the one with the counting step, so the real drag step runs and
    // `steps` plays no part in this test.
    level->_context = std::make_shared<LevelContext>(level);
    level->_context->Begin(LevelStep::AddtoNewDragfurniture);
    const LevelSaver& save = saver->Saver;
    EXPECT_EQ(save.FinishStepTotallCount, 3);

    box->EndDrag(true);
    for (int i = 0; i < 3; ++i) {
        Frames(60);
        PutOnFloor(PieceOf(box, i), {1.0f + i, 0, 1});
        // After the third put the emptied box finishes a step too, but the count must still read
        // 3, not 4.
        EXPECT_EQ(save.FinishStepCount, i + 1);
    }
    EXPECT_FALSE(box->gameObject()->activeSelf());
    // The emptied box finishes a step at every later put; the count stays at the total.
    Frames(60);
    PutOnFloor(PieceOf(box, 0), {-1, 0, 2});
    EXPECT_EQ(save.FinishStepCount, 3);
}

TEST_F(BoxesTest, ARestoredBoxHoldsOnlyThePiecesStillInsideAndOpensOnce) {
    struct Case {
        const char* name;
        int placed;  // pieces already put in an earlier visit
        bool shown, animatorOn;
    };
    // A full box is closed, so its lid animator is off. With one piece gone it counts as opened,
    // and with both gone it is hidden.
    const Case cases[] = {{"full", 0, true, false}, {"half", 1, true, true}, {"emptied", 2, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create(c.name);
        auto* box = go->AddComponent<OrganizeBox>();
        auto* lid = GameObject::Create("Lid", go->transform())->AddComponent<Animator>();
        box->Animator = lid;
        for (int i = 0; i < 2; ++i) {
            BaseFunitureRayCast* piece = Piece(std::string(c.name) + std::to_string(i), kCup, {5, 0, 5});
            FunitureMessage saved = piece->InitFunMessage(piece->Furniture->Id);
            if (i < c.placed) {
                // A piece counts as placed when its record is active and names the surface it
                // stands on, here the floor.
                saved.FunitureState = FunitureState::Active;
                saved.ParentId = floor->ObjTypeId;
            }
            piece->Init(saved);
            box->_baseFurnitures.emplace_back(piece->Furniture);
        }
        box->Init(OrganizeBoxMessage{});
        EXPECT_EQ(box->GetNotActiveCount(), 2 - c.placed);
        // The total includes the placed pieces; only the inactive count drops.
        EXPECT_EQ(box->GetFunitureCount(), 2);
        EXPECT_EQ(go->activeSelf(), c.shown);
        EXPECT_EQ(lid->enabled(), c.animatorOn);
        EXPECT_EQ(box->AnimatorEnd, c.animatorOn);
        box->EndDrag(true);  // the first tap opens a full box
        EXPECT_TRUE(lid->enabled());
        // Empties the list so that a second Init() which took stock again would give 0. For the
        // full box the count also shows that the opening tap has not handed out a piece yet.
        box->_baseFurnitures.clear();
        box->Init(OrganizeBoxMessage{});  // restored once: the list stays
        EXPECT_EQ(box->GetNotActiveCount(), 2 - c.placed);
    }
}

TEST_F(BoxesTest, TheBoxModelDropsInAfterASecondAndTheOpeningIsReportedOnce) {
    GameObject* go = GameObject::Create("OrganizeBox");
    // Unlike in Box(), the box's model is not assigned, yet the box has to hide and show this
    // child.
    GameObject* model = GameObject::Create("SM_Box_01", go->transform());
    auto* box = go->AddComponent<OrganizeBox>();
    auto* lid = go->AddComponent<Animator>();
    Animator::State opening{"Open", 0.5f, {}, "Opened", 0.1f};
    // "Open" names "Opened" as the state that follows it; reaching that one is what the box
    // reports as the end of the opening.
    lid->states = {opening, Animator::State{"Opened", 1.0f, {}, "", 0.1f}};
    lid->SetEnabled(false);
    box->Animator = lid;
    BaseFunitureRayCast* teddy = Piece("Teddy", kCup, {0, 0, 0});
    teddy->Init(teddy->InitFunMessage(teddy->Furniture->Id));
    box->_baseFurnitures.emplace_back(teddy->Furniture);
    box->Init(OrganizeBoxMessage{});
    Frames(1);
    EXPECT_FALSE(model->activeSelf());
    EXPECT_TRUE(box->m_bBorn);
    // With the frame before, that makes 60, exactly one second, and the model is still hidden;
    // frame 61 brings it in.
    Frames(59);
    EXPECT_FALSE(model->activeSelf());
    Frames(1);
    EXPECT_TRUE(model->activeSelf());
    EXPECT_FALSE(box->m_bBorn);

    box->EndDrag(true);  // the first tap opens it
    Frames(40);
    EXPECT_TRUE(box->AnimatorEnd);
    // Comparing the whole list makes a second report fail the test as well as a missing one.
    EXPECT_EQ(logs.messages(LogLevel::Info), std::vector<std::string>{"动画切换完成"});
}

TEST_F(BoxesTest, StarsAreThreeTimesTheShareOfTheFirstBoxsPiecesThatEarnThemRoundedDown) {
    struct Case {
        int pieces;
        std::vector<int32_t> starred;
        int32_t stars;
    };
    // Stars are floor(3 * starred / pieces): 3 of 4 give 9 / 4 = 2.25, so 2; 2 of 7 give 6 / 7, so
    // 0; 5 of 7 give 15 / 7, so 2. A box without pieces gives 0. In the last row only id 0 counts,
    // once: 3 / 4 gives 0.
    const Case cases[] = {
        {4, {0, 1, 2}, 2},
        {7, {0, 1}, 0},
        {7, {0, 1, 2}, 1},
        {7, {0, 1, 2, 3, 4}, 2},
        {7, {0, 1, 2, 3, 4, 5, 6}, 3},
        {0, {0}, 0},
        {4, {0, 0, 99, 100, 101}, 0},  // pieces of other boxes do not count; an id counts once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.starred) + " of " + std::to_string(c.pieces));
        // A plain object without a scene is enough, as the stars depend only on the list of
        // pieces.
        OrganizeBox box;
        for (int i = 0; i < c.pieces; ++i) {
            GameObject* go = GameObject::Create("P");
            auto* piece = go->AddComponent<BaseFurniture>();
            // Ids run from 0 to pieces - 1, so 99, 100 and 101 match no piece.
            piece->Id = i;
            box._baseFurnitures.emplace_back(piece);
        }
        EXPECT_EQ(box.CheckStar(c.starred), c.stars);
    }
}

TEST_F(BoxesTest, AStorageBoxOfThreeVanishesAfterItsThirdPieceAndStaysHiddenAfterAReload) {
    GameObject* go = GameObject::Create("StorageBox");
    auto* box = go->AddComponent<Storagebox>();
    ObjType* slot = Surface("BoxTop", Type::收纳箱子, {-3, 0.45f, -3}, {1, 0.1f, 1}, go->transform());
    box->_objType = slot;
    box->removePosion = GameObject::Create("Inside", go->transform())->transform();
    auto* lid = go->AddComponent<Animator>();
    lid->SetEnabled(false);
    box->_animator = lid;
    // The surface starts switched off, so the closed box offers nothing to drop onto until it is
    // tapped.
    slot->gameObject()->SetActive(false);
    box->Init(StorageboxMessage{});
    EXPECT_TRUE(go->activeSelf());

    // A tap opens it: the lid moves and the surface takes pieces.
    box->EndDrag(true);
    EXPECT_TRUE(lid->enabled());
    EXPECT_TRUE(slot->gameObject()->activeSelf());
    EXPECT_TRUE(slot->ColloderState());

    Ray intoTheBox = Down({-3, 0, -3});
    RaycastHit hit;
    const int room = LayerMask::GetMask({"Room"});
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        BaseFunitureRayCast* sock = Piece("Sock" + std::to_string(i), kCup, {1, 0, 1});
        // Hands the sock over directly, without a drag. State and count change within the call,
        // before the fly-in has played.
        box->StorageFuniture(sock);
        EXPECT_EQ(sock->Message.FunitureState, FunitureState::FinishStorage);
        EXPECT_EQ(box->SMessage.FinishCount, i + 1);
        // During the fly-in the surface ignores the drag ray: no second drop.
        Physics::SyncTransforms();
        // The ray may still meet something else on the Room layer, so the test only rules out that
        // the hit is the box's own surface.
        EXPECT_FALSE(Physics::Raycast(intoTheBox, hit, Mathf::Infinity, room) &&
                     hit.collider.get() == slot->collider.get());
        // The box disappears as soon as the third piece is taken, without waiting for its fly-in.
        EXPECT_EQ(go->activeSelf(), i < 2);
        Frames(19);  // the 0.3 s fly-in
        // Holds for the third sock too: its fly-in runs to the end although the box is already
        // hidden.
        EXPECT_FALSE(sock->gameObject()->activeSelf());
        ExpectNear(sock->transform()->localScale(), Vector3::zero(), 1e-6f);
        if (i < 2) {
            // Once the piece has landed the surface takes drops again, but only while the box is
            // still there.
            EXPECT_TRUE(Physics::Raycast(intoTheBox, hit, Mathf::Infinity, room));
            EXPECT_EQ(hit.collider.get(), slot->collider.get());
        }
    }
    EXPECT_TRUE(box->SMessage.Finish);
    // The step belongs to the filled box, not to each stored piece.
    EXPECT_EQ(steps, 1);

    // The next visit restores the box from its record: it stays gone.
    GameObject* again = GameObject::Create("StorageBoxAgain");
    auto* restored = again->AddComponent<Storagebox>();
    // Only the record is supplied: no surface, lid or inner point is assigned, so a finished box
    // must be restorable without them.
    restored->Init(box->SMessage);
    EXPECT_FALSE(again->activeSelf());
    EXPECT_EQ(restored->SMessage.FinishCount, 3);
}

}  // namespace
}  // namespace th::test
