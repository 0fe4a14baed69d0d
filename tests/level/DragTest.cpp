/*
 * Plays drag gestures on furniture pieces in a small level and checks where a piece ends, which
 * surface holds it and what the level is told. A gesture is Press or BeginDrag, then OnDrag with a
 * ray, then EndDrag: OnDrag settles surface and pose, and EndDrag turns them into a put, a return
 * or a hand-over to a box. Results are read from the piece's Message and transform, and from the
 * fixture's puts and sounds lists, which gather over a whole test. Stand puts a piece on a surface
 * beforehand, which matters wherever a fallback or the order of puts is tested.
 */
#include <memory>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "level/boxes/Storagebox.h"
#include "level/drag/PendantRaycast.h"
#include "level/drag/Raycaster.h"
#include "level/furniture/HookObjType.h"
#include "level/play/ILevelStatus.h"
#include "level/play/LevelContext.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "support/MathAsserts.h"

namespace th::test {
namespace {

using Sound = LevelServices::Sound;

// Half a side is 0.2, the figure behind the side positions worked out in the snap test.
const Vector3 kCube(0.4f, 0.4f, 0.4f);

class DragTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // Centred at y -0.05 and 0.1 thick, so its top lies at y 0 and rays aimed at y 0 meet it
        // there.
        floor = Surface("Floor", Type::地面, {0, -0.05f, 0}, {40, 0.1f, 40});
    }

    ObjType* floor = nullptr;
};

// With the ray in the sky there is no surface to settle on, so the release has to undo the gesture
// completely: pose, parent and state are as before, and no put or step is reported.
TEST_F(DragTest, APieceFromABoxReleasedWithoutLandingGoesBackToTheSpawnPoint) {
    GameObject* spawn = GameObject::Create("Spawn");
    spawn->transform()->SetPosition({3, 1, 3});
    BaseFunitureRayCast* vase = Piece("Vase", kCube, {3, 1, 3}, spawn->transform());
    vase->Furniture->isFirstPutFromOrigriBox = true;
    int steps = 0;
    level->_context = std::make_shared<LevelContext>(level);
    // The step counts through a pointer to the local variable, so the test can read the number of
    // finished steps without asking the level.
    level->_context->_curStatus = std::make_unique<CountingStep>(&steps);

    Press(vase, Down({3, 1, 3}));
    // A piece still marked as coming from a box stays NotActive when pressed, whereas a piece
    // already standing in the room goes to Drag.
    EXPECT_EQ(vase->Message.FunitureState, FunitureState::NotActive);
    vase->OnDrag(Sky());
    vase->EndDrag(false);

    ExpectNear(vase->transform()->position(), {3, 1, 3}, 1e-6f);
    EXPECT_EQ(vase->transform()->parent(), spawn->transform());
    EXPECT_EQ(vase->Message.FunitureState, FunitureState::NotActive);
    EXPECT_EQ(vase->CurrentPutObj(), nullptr);
    // The mark must survive a failed release, or the later successful put would no longer count as
    // the first one and its step would be lost.
    EXPECT_TRUE(vase->Furniture->isFirstPutFromOrigriBox);
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(puts.empty());
    EXPECT_EQ(sounds.back(), Sound::Wrong);
}

TEST_F(DragTest, TheFirstPutFromABoxFinishesAStepAndReportsTheSurface) {
    int steps = 0;
    level->_context = std::make_shared<LevelContext>(level);
    level->_context->_curStatus = std::make_unique<CountingStep>(&steps);
    BaseFunitureRayCast* cabinet = Piece("Cabinet", {1, 1, 1}, {5, 0, 5});
    Stand(cabinet, floor);
    ObjType* top = OwnTop(cabinet, {1, 1, 1});

    BaseFunitureRayCast* vase = Piece("Vase", kCube, {3, 1, 3});
    vase->Furniture->isFirstPutFromOrigriBox = true;
    // Gives the piece a second, larger box collider to grab it by; the first put has to take it
    // away again.
    vase->BecomeBigColloder();
    ASSERT_NE(vase->JudgeColloder.get(), nullptr);

    Press(vase, Down({3, 0, 3}));
    vase->OnDrag(Down({1, 0, 2}));
    vase->EndDrag(false);
    EXPECT_EQ(vase->Message.FunitureState, FunitureState::Active);
    EXPECT_EQ(vase->Message.ParentId, floor->ObjTypeId);
    EXPECT_EQ(vase->transform()->parent(), floor->transform());
    // The saved position is relative to the new parent, so it has to be written after the piece is
    // hung under the floor.
    ExpectNear(vase->Message.LocalPosion, vase->transform()->localPosition(), 1e-6f);
    EXPECT_FALSE(vase->Furniture->isFirstPutFromOrigriBox);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(vase->JudgeColloder.get(), nullptr);
    // The reference is already null after the release, but the component list is only counted a
    // frame later, once the removal has gone through.
    Frames(1);
    EXPECT_EQ(vase->GetComponents<BoxCollider>().size(), 1u);  // the grab collider is gone

    // Put on the cabinet's own top, the put is reported with the cabinet's name; no second step.
    Press(vase, Down({1, 0, 2}));
    // The cabinet is 1 high and stands on the floor, so its own top is met at y 1.
    vase->OnDrag(Down({5, 1, 5}));
    vase->EndDrag(false);
    EXPECT_EQ(vase->CurrentPutObj(), top);
    EXPECT_EQ(vase->transform()->parent(), top->transform());
    ASSERT_EQ(puts.size(), 2u);
    EXPECT_EQ(puts[0].sPutName, "Floor");
    EXPECT_EQ(puts[1].sPutName, "Cabinet");
    EXPECT_EQ(puts[1].funitureID, vase->Furniture->Id);
    EXPECT_EQ(steps, 1);
    // The whole list is compared, so an extra sound or a Wrong between the two gestures fails the
    // test too.
    EXPECT_EQ(sounds, (std::vector<Sound>{Sound::Choose, Sound::PutDown, Sound::Choose, Sound::PutDown}));
}

TEST_F(DragTest, AReleaseWaitsWhileAMaskGuideIsShown) {
    bool masked = true;
    // The query captures the flag by reference: changing masked below changes the answer without
    // setting the query again.
    LevelServices::SetMaskGuideQuery([&masked] { return masked; });
    BaseFunitureRayCast* chair = Piece("Chair", kCube, {1, 0, 1});
    Stand(chair, floor);
    Press(chair, Down({1, 0, 1}));
    chair->OnDrag(Down({2, 0, 2}));
    // The release is put off, not cancelled: the piece stays in Drag and no put is reported.
    chair->EndDrag(false);
    EXPECT_TRUE(puts.empty());
    EXPECT_EQ(chair->Message.FunitureState, FunitureState::Drag);

    masked = false;
    // A second EndDrag is enough to finish the put; the surface found by the earlier OnDrag is
    // still held, so no new press or drag is needed.
    chair->EndDrag(false);
    EXPECT_EQ(puts.size(), 1u);
    EXPECT_EQ(chair->Message.FunitureState, FunitureState::Active);
}

TEST_F(DragTest, ADragStartsInFrontOfTheCameraWhileTheModelGlidesAfterIt) {
    BaseFunitureRayCast* chair = Piece("Chair", kCube, {1, 0, 1});
    Stand(chair, floor);
    Transform* model = chair->Animation()->Model.get();
    const Vector3 modelAt = model->position();
    const Ray ray({1, 5, -5}, Vector3(0, -1, 1));

    // BeginDrag is called directly here because the glide itself is under test; in the tests that
    // use Press, the next OnDrag can land the piece at once.
    chair->BeginDrag(ray);
    ExpectNear(chair->transform()->position(), ray.origin + ray.direction * 3, 1e-5f);
    // The piece has jumped to 3 along the ray but its model has not moved in the world, so the
    // model's local offset makes up the difference and shrinks during the glide.
    ExpectNear(model->position(), modelAt, 1e-5f);
    EXPECT_TRUE(chair->IsVirtualFuniture());
    EXPECT_EQ(chair->Message.FunitureState, FunitureState::Drag);

    // While the model glides in, the piece only floats along the ray.
    chair->OnDrag(Down({2, 0, 2}));
    // The height of 7 is again the point 3 along the ray, now one pointing straight down, and not
    // the floor below it.
    ExpectNear(chair->transform()->position(), Vector3(2, 7, 2), 1e-5f);
    EXPECT_TRUE(chair->IsVirtualFuniture());

    // At 60 frames a second 13 frames are about 0.22 s, enough for the glide to end and the model
    // to rest at its own local position.
    Frames(13);
    ExpectNear(model->localPosition(), chair->Animation()->localPositon, 1e-6f);
    chair->OnDrag(Down({2, 0, 2}));
    ExpectNear(chair->transform()->position(), {2, 0, 2}, 1e-5f);
    EXPECT_FALSE(chair->IsVirtualFuniture());
}

TEST_F(DragTest, BoxAttachAndDispensingSurfacesNeverConfirmAPiece) {
    struct Case {
        Type kind;
        bool confirms;
    };
    // The table is the control case: it has the same size and gets the same gesture, so only the
    // kind of surface can explain why the others are refused.
    const Case cases[] = {
        {Type::收纳箱子, false}, {Type::吸附, false}, {Type::出纳箱子, false}, {Type::桌子, true}};
    float x = -10;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Surfaces 2 wide are set 3 apart, at x -7, -4, -1 and 2, so a ray meets only the one of
        // its own case.
        x += 3;
        ObjType* surface = Surface("Kind", c.kind, {x, 0.45f, -10}, {2, 0.1f, 2});
        BaseFunitureRayCast* cup = Piece("Cup", kCube, {x, 0, -15});
        Press(cup, Down({x, 0, -15}));
        cup->OnDrag(Down({x, 0.5f, -10}));
        EXPECT_EQ(cup->CurrentPutObj() == surface, c.confirms);
        // The cup was not stood anywhere first, so there is no earlier surface to fall back to and
        // a refusal leaves it floating.
        EXPECT_EQ(cup->IsVirtualFuniture(), !c.confirms);
    }
}

TEST_F(DragTest, APieceTooWideForTheSidePlanesIsRefusedUnlessTurnedItFits) {
    struct Case {
        const char* name;
        float tableDepth;
        bool lands;
    };
    // The bench is 1.2 by 0.4. On the 1 by 1 table the long side sticks out whether it lies along
    // x or z; on the 1 by 1.4 table it fits along z once turned, as 1.2 is below 1.4 and 0.4 below
    // 1.
    const Case cases[] = {{"square table", 1.0f, false}, {"deep table", 1.4f, true}};
    float x = -10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 5;
        ObjType* table = Surface("Table", Type::桌子, {x, 0.95f, 0}, {1, 0.1f, c.tableDepth});
        SidePlanes(table);
        BaseFunitureRayCast* bench = Piece("Bench", {1.2f, 0.4f, 0.4f}, {x, 0, 5});
        Press(bench, Down({x, 0, 5}));
        bench->OnDrag(Down({x, 1, 0}));
        EXPECT_EQ(bench->CurrentPutObj() == table, c.lands);
        if (c.lands) {
            EXPECT_TRUE(bench->IsTurned());
            ExpectNear(bench->transform()->position(), {x, 1, 0}, 1e-5f);
        }
    }
}

// The table reaches 0.5 from its centre. Unturned, the 0.6 by 0.3 tray can have its centre within
// 0.2 on x and 0.35 on z; turned, the two limits change places.
TEST_F(DragTest, TheTurnIsKeptOnlyWhenItSavesThePushTheUnturnedPieceNeeded) {
    ObjType* table = Surface("Table", Type::桌子, {0, 0.95f, 0}, {1, 0.1f, 1});
    SidePlanes(table);
    BaseFunitureRayCast* tray = Piece("Tray", {0.6f, 0.4f, 0.3f}, {0, 0, 5});
    struct Case {
        const char* name;
        Vector3 hit;
        bool turned;
        Vector3 expected;
    };
    // At x 0.3 the unturned tray would be pushed back to 0.2, but turned it may go to 0.35 and
    // stays put. At x 0.3, z 0.4 the turned tray would be pushed as well, to z 0.2, so the
    // unturned pose at 0.2 and 0.35 wins.
    const Case cases[] = {
        {"fits as it is", {0, 1, 0}, false, {0, 1, 0}},
        {"pushed unturned, free turned", {0.3f, 1, 0}, true, {0.3f, 1, 0}},
        {"pushed either way", {0.3f, 1, 0.4f}, false, {0.2f, 1, 0.35f}},
    };
    Press(tray, Down({0, 0, 5}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One press serves all cases, so the third starts from a turned tray and also proves that
        // the turn is taken back.
        tray->OnDrag(Down(c.hit));
        ASSERT_EQ(tray->CurrentPutObj(), table);
        EXPECT_EQ(tray->IsTurned(), c.turned);
        ExpectNear(tray->transform()->position(), c.expected, 1e-5f);
    }
}

TEST_F(DragTest, TheNeighbourSnapClosesGapsToPiecesPutBeforeTheDraggedOne) {
    struct Case {
        const char* name;
        float neighbourX;
        bool snap;
        bool neighbourFirst;
        float expectedX;
    };
    // The piece lands at x 0.35 (its sides at 0.15 and 0.55); the neighbour's z overlaps its own.
    const Case cases[] = {
        {"gap of 0.05 on +x", 0.8f, true, true, 0.4f},
        {"gap of 0.05 on -x", -0.1f, true, true, 0.3f},
        {"snap switched off", 0.8f, false, true, 0.35f},
        {"neighbour put after the piece", 0.8f, true, false, 0.35f},
        {"gap beyond the reach", 0.9f, true, true, 0.35f},
    };
    float z = -10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows 4 apart keep the pieces left over from earlier cases out of snapping distance.
        z += 4;
        BaseFunitureRayCast* cup = Piece("Cup", kCube, {5, 0, z});
        BaseFunitureRayCast* neighbour = Piece("Neighbour", kCube, {c.neighbourX, 0, z - 0.2f});
        cup->bAutoAttach = c.snap;
        // The order of these two calls is the order of the puts, which decides whether the
        // neighbour may attract the cup.
        if (!c.neighbourFirst) Stand(cup, floor);
        Stand(neighbour, floor);

        Press(cup, Down({5, 0, z}));
        cup->OnDrag(Down({0.35f, 0, z}));
        ASSERT_EQ(cup->CurrentPutObj(), floor);
        ExpectNear(cup->transform()->position(), {c.expectedX, 0, z}, 1e-5f);
        // HitPoint has to follow the snap; left at the ray's own x of 0.35 it would disagree with
        // the pose.
        ExpectNear(cup->HitPoint, cup->transform()->position(), 1e-6f);
    }
}

TEST_F(DragTest, ARefusedSurfaceFallsBackToTheCurrentOne) {
    Surface("Table", Type::桌子, {0, 0.95f, 4}, {1, 0.1f, 1});
    BaseFunitureRayCast* chair = Piece("Chair", {0.2f, 0.2f, 0.2f}, {0, 0, 0});
    // With only the floor kind listed, the table is refused even though the ray meets it first.
    chair->Furniture->Rules->PutType.list = {Type::地面};
    Stand(chair, floor);

    // Over the table the chair is held to the floor: it lands under the table top.
    Press(chair, Down({0, 0, 0}));
    chair->OnDrag(Down({0, 1, 4}));
    EXPECT_EQ(chair->CurrentPutObj(), floor);
    ExpectNear(chair->transform()->position(), {0, 0, 4}, 1e-5f);

    // A piece on no surface yet just floats there.
    BaseFunitureRayCast* stool = Piece("Stool", {0.2f, 0.2f, 0.2f}, {3, 0, 0});
    stool->Furniture->Rules->PutType.list = {Type::地面};
    Press(stool, Down({3, 0, 0}));
    stool->OnDrag(Down({0, 1, 4}));
    EXPECT_EQ(stool->CurrentPutObj(), nullptr);
    EXPECT_TRUE(stool->IsVirtualFuniture());
}

TEST_F(DragTest, TheFloatingPieceAndWhatItCarriesTurnSeeThroughUntilTheyLand) {
    auto shared = std::make_shared<Material>();
    shared->SetName("Wood");
    // Adds a renderer to the piece's model and lists it in the animation's renderers; both pieces
    // get the same material, so a change made to the shared one would show up in the other.
    auto look = [&shared](BaseFunitureRayCast* piece) {
        auto* renderer = piece->Animation()->Model->gameObject()->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(shared);
        piece->Animation()->renderer.emplace_back(renderer);
        return renderer;
    };
    BaseFunitureRayCast* cabinet = Piece("Cabinet", {1, 1, 1}, {0, 0, 0});
    Stand(cabinet, floor);
    BaseFunitureRayCast* vase = Piece("Vase", {0.2f, 0.2f, 0.2f}, {0.2f, 1, 0.2f});
    Stand(vase, OwnTop(cabinet, {1, 1, 1}));
    MeshRenderer* cabinetLook = look(cabinet);
    MeshRenderer* vaseLook = look(vase);
    cabinet->SetHighLight(true);  // the rim's own materials keep their settings
    const int rimQueue = cabinet->GetComponent<Outline>()->fillMaterial()->renderQueue();

    // The press alone must make both see-through, the vase because it stands on the cabinet's own
    // top and is carried along.
    Press(cabinet, Down({0, 1, 0}));
    for (MeshRenderer* r : {cabinetLook, vaseLook}) {
        const Material& m = *r->sharedMaterials()[0];
        EXPECT_EQ(m.renderQueue(), 4000);
        EXPECT_EQ(m.GetFloat("_Mode"), 3.0f);
        EXPECT_EQ(m.srcBlend(), BlendFactor::SrcAlpha);
        EXPECT_TRUE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
        EXPECT_NE(&m, shared.get());  // pieces sharing a material do not fade together
    }
    // The fade works on copies, so the common material keeps its queue.
    EXPECT_EQ(shared->renderQueue(), RenderQueue::Geometry);
    EXPECT_EQ(cabinet->GetComponent<Outline>()->fillMaterial()->renderQueue(), rimQueue);

    cabinet->OnDrag(Down({3, 0, 3}));
    for (MeshRenderer* r : {cabinetLook, vaseLook}) {
        const Material& m = *r->sharedMaterials()[0];
        EXPECT_EQ(m.renderQueue(), 2000);
        EXPECT_EQ(m.dstBlend(), BlendFactor::Zero);
        EXPECT_TRUE(m.IsKeywordEnabled("_ALPHATEST_ON"));
    }
    EXPECT_EQ(cabinetLook->sharedMaterials().size(), 3u);  // its own material and the rim's two
    EXPECT_EQ(cabinet->GetComponent<Outline>()->fillMaterial()->renderQueue(), rimQueue);
}

TEST_F(DragTest, AReleaseOnAStorageBoxHandsThePieceToTheBox) {
    int steps = 0;
    level->_context = std::make_shared<LevelContext>(level);
    level->_context->_curStatus = std::make_unique<CountingStep>(&steps);
    GameObject* boxObject = GameObject::Create("StorageBox");
    auto* box = boxObject->AddComponent<Storagebox>();
    // Room for a single piece, so this one cup fills the box and finishes it.
    box->StorageBoxCount = 1;
    ObjType* slot = Surface("BoxTop", Type::收纳箱子, {-3, 0.45f, -3}, {1, 0.1f, 1}, boxObject->transform());
    box->_objType = slot;
    GameObject* inside = GameObject::Create("Inside", boxObject->transform());
    inside->transform()->SetPosition({-3, 0.2f, -3});
    box->removePosion = inside->transform();

    BaseFunitureRayCast* cup = Piece("Cup", kCube, {1, 0, 1});
    Stand(cup, floor);
    Press(cup, Down({1, 0, 1}));
    cup->SetPutObj(slot);  // a level scene's own way onto a box (the ordinary landing never confirms one)
    cup->OnConfirePos(slot);
    // The current surface is a storage box, so the release ends in FinishStorage instead of an
    // ordinary put.
    cup->EndDrag(false);

    EXPECT_EQ(cup->Message.FunitureState, FunitureState::FinishStorage);
    EXPECT_EQ(box->SMessage.FinishCount, 1);
    EXPECT_FALSE(slot->ColloderState());  // no second drop during the fly-in
    EXPECT_TRUE(box->SMessage.Finish);    // it took all it takes
    EXPECT_FALSE(boxObject->activeSelf());
    EXPECT_EQ(steps, 1);
    // The box object is already inactive here, yet the fly-in must still run to its end: the cup
    // shrinks to nothing and is switched off, and the slot's collider comes back.
    Frames(20);
    EXPECT_FALSE(cup->gameObject()->activeSelf());
    ExpectNear(cup->transform()->localScale(), Vector3::zero(), 1e-6f);
    EXPECT_TRUE(slot->ColloderState());
}

TEST_F(DragTest, RulesAcceptTheirKindsAndEveryPieceAcceptsBoxesAndAttachSurfaces) {
    BaseFunitureRayCast* chair = Piece("Chair", kCube, {0, 0, 0});
    BaseFurnitureRules* rules = chair->Furniture->Rules.get();
    struct Case {
        Type kind;
        bool listed, any;
    };
    // The first flag is the answer with only the floor listed, the second with an empty list,
    // which accepts each kind here. Storage boxes and attach surfaces pass without being listed,
    // but the dispensing kind does not. Passing the rules is not landing: OnDrag still refuses to
    // confirm those kinds.
    const Case cases[] = {
        {Type::地面, true, true}, {Type::桌子, false, true},     {Type::收纳箱子, true, true},
        {Type::吸附, true, true}, {Type::出纳箱子, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        ObjType* surface = Surface("S", c.kind, {0, -5, 0}, {1, 1, 1});
        rules->PutType.list = {Type::地面};
        EXPECT_EQ(rules->JudgeType(surface), c.listed);
        rules->PutType.list.clear();
        EXPECT_EQ(rules->JudgeType(surface), c.any);
    }
    EXPECT_FALSE(rules->JudgeType(nullptr));
}

}  // namespace
}  // namespace th::test
