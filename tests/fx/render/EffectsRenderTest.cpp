/*
 * Renders small scenes with the game's own components and judges the result by pixel colours. Each
 * test builds its scene, runs frames so that components start and animations advance, grabs one
 * image before a change and another after it, then compares them at a screen position projected
 * from a world point. That projection uses the camera that drew the images, so the camera has to
 * stay still between the grabs being compared. The PNG files are written for people to look at; no
 * expectation reads them back.
 */
#include <cmath>
#include <functional>
#include <string>

#include "GlFixture.h"
#include "config/GlobalFunc.h"
#include "fx/ParticleMove.h"
#include "level/boxes/OrganizeBox.h"
#include "level/boxes/OrganizeBoxMessage.h"
#include "level/boxes/Storagebox.h"
#include "level/drag/BaseFunitureRayCast.h"
#include "level/drag/CurrentLevelColliderManager.h"
#include "level/drag/Raycaster.h"
#include "level/furniture/BaseFurniture.h"
#include "level/furniture/BaseFurnitureAnnimation.h"
#include "level/furniture/BaseFurnitureRules.h"
#include "level/furniture/ObjType.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelLibrary.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/FileAssetResolver.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/scene/SceneAssets.h"
#include "platform/scene/SceneFiles.h"

namespace th::test {
namespace {

const Color kBackdrop = Color::FromBytes(0xF4, 0xE6, 0xD6);

// Sums the absolute differences of the three colour channels and ignores alpha. With channels from
// 0 to 1 the result runs from 0 to 3; a threshold of 0.05 equals about 13 steps of a 0 to 255
// channel, all three channels taken together.
float Distance(Color a, Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

// The corner of a room as the level camera sees it (30° down, 45° around), lit from the upper left.
class EffectsRenderTest : public GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        // A skip raised in the base set-up returns only from that function, so it has to be
        // checked again here before the set-up goes on.
        if (IsSkipped()) return;
        SceneFiles::Install();
    }

    // Builds the camera, one light, the room and its rug, and returns the camera because the tests
    // need it to turn world points into pixels. Pieces are added afterwards, so an image taken
    // right after this call shows the bare corner.
    Camera* RoomView() {
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        Camera* cam = camGo->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 3.2f;
        cam->nearClipPlane = 0.3f;
        cam->farClipPlane = 100.0f;
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = kBackdrop;
        Quaternion look = Quaternion::Euler(30, 45, 0);
        // Backs the camera off 30 units against its own view direction from (0, 0.5, 0), which
        // keeps that point in the middle of the picture. The view direction is about (0.61, -0.5,
        // 0.61), so the camera ends near (-18.4, 15.5, -18.4) and the room falls between the clip
        // planes at 0.3 and 100.
        camGo->transform()->SetPositionAndRotation(Vector3(0, 0.5f, 0) - (look * Vector3::forward()) * 30.0f,
                                                   look);
        GameObject* sun = GameObject::Create("Key Light");
        Light* light = sun->AddComponent<Light>();
        light->color = Color::FromBytes(0xFF, 0xEE, 0xD8);
        sun->transform()->SetRotation(Quaternion::LookRotation(Vector3(0.55f, -0.75f, 0.4f).normalized()));
        ModelLibrary::Instantiate("room");
        ModelLibrary::Instantiate("rug")->transform()->SetPosition({-0.3f, 0, -0.3f});
        return cam;
    }

    // A piece around a model, as room files build them: the model is its "Model" child.
    BaseFunitureRayCast* Piece(const char* model, Vector3 at, float yaw = 0.0f) {
        // Position and yaw go on this root object, while the visible model hangs below it, so the
        // model can be animated without moving the piece itself.
        GameObject* go = GameObject::Create(model);
        go->transform()->SetPosition(at);
        go->transform()->SetRotation(Quaternion::Euler(0, yaw, 0));
        GameObject* look = ModelLibrary::Instantiate(model, go->transform());
        look->SetName("Model");
        auto* furniture = go->AddComponent<BaseFurniture>();
        auto* animation = go->AddComponent<BaseFurnitureAnnimation>();
        animation->Model = look->transform();
        animation->_furniture = furniture;
        // The animation component gets its renderer list by hand, and it must cover the whole
        // model: a mesh left out here would be unknown to the component.
        for (MeshRenderer* r : look->GetComponentsInChildren<MeshRenderer>())
            animation->renderer.emplace_back(r);
        auto* drag = go->AddComponent<BaseFunitureRayCast>();
        drag->Furniture = furniture;
        drag->_furnitureAnnimation = animation;
        // The links run both ways: the drag component knows the furniture and its animation, and
        // the furniture points back at both. The drag component is returned because fades,
        // highlighting and dragging are all reached through it.
        furniture->Annimation = animation;
        furniture->RayCast = drag;
        return drag;
    }
};

TEST_F(EffectsRenderTest, APieceThatCannotBePutIsSeeThroughOverTheFloor) {
    Camera* cam = RoomView();
    // Placed so that the rug lies right behind its top as the camera looks.
    BaseFunitureRayCast* table = Piece("table", {-1.2f, 0, -1.2f});
    // A point above the table's own position at the height of its top. All the samples below are
    // taken at the pixel where this point lands, whether or not the table is shown.
    const Vector3 tabletop(-1.2f, 0.76f, -1.2f);

    Frames(1);
    Texture2D opaque = Frame();
    // Hiding the table reveals the colour that lies behind its top at the very same pixel, which
    // is the second ingredient of the expected blend.
    table->gameObject()->SetActive(false);
    Texture2D behind = Frame();
    table->gameObject()->SetActive(true);
    table->Animation()->PlayCantPutFadeAnimation();
    Texture2D seeThrough = Frame();
    WritePng(seeThrough, "see_through_piece");
    table->Animation()->PlayCanPutFadeAnimation();
    Texture2D landed = Frame();

    Color top = At(opaque, *cam, tabletop);
    Color floor = At(behind, *cam, tabletop);
    Color blended = At(seeThrough, *cam, tabletop);
    // If both colours were nearly equal, a solid, a blended and a missing table would look alike
    // and the checks below would prove nothing, so the test stops here.
    ASSERT_GT(Distance(top, floor), 0.15f) << "the table top and the floor must differ to see a blend";
    // The see-through top is the top laid over the floor at the blended form's alpha.
    const float a = MaterialLibrary::kSeeThroughAlpha;
    // A plain linear mix for each channel. With an alpha of 0.5, for instance, a top of 0.8 over a
    // floor of 0.4 would give 0.6.
    Color expected(top.r * a + floor.r * (1 - a), top.g * a + floor.g * (1 - a),
                   top.b * a + floor.b * (1 - a), 1);
    EXPECT_LT(Distance(blended, expected), 0.08f);
    // These two lower bounds rule out a top that stayed solid and one that vanished, either of
    // which could slip through the 0.08 tolerance if the alpha were close to 1 or 0.
    EXPECT_GT(Distance(blended, top), 0.05f);
    EXPECT_GT(Distance(blended, floor), 0.05f);
    // Landing makes it solid again, exactly as before.
    EXPECT_LT(Distance(At(landed, *cam, tabletop), top), 0.01f);
}

TEST_F(EffectsRenderTest, AHighlightedPieceShowsItsOutline) {
    Camera* cam = RoomView();
    BaseFunitureRayCast* chair = Piece("chair", {0.2f, 0, -0.4f}, 30.0f);
    Frames(1);
    Texture2D plain = Frame();
    chair->SetHighLight(true);
    Texture2D highlighted = Frame();
    WritePng(highlighted, "highlighted_piece");
    // Taken from the component rather than written out here, so the test keeps working when the
    // outline's tint is changed.
    const Color rim = chair->GetComponent<Outline>()->outlineColor();

    // What changed is a rim of the outline's colour around the chair, drawn over what was around it.
    int changed = 0, rimColoured = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            Color before = plain.GetPixel(x, y), after = highlighted.GetPixel(x, y);
            // Differences this small are treated as unchanged, so slight shading noise does not
            // count towards the rim.
            if (Distance(before, after) < 0.05f) continue;
            ++changed;
            if (Distance(after, rim) < 0.25f) ++rimColoured;
        }
    }
    EXPECT_GT(changed, 200);
    // At least four fifths of the changed pixels must be near the rim colour. The division is on
    // integers: with 205 changed pixels the bound is 164, so 165 are needed.
    EXPECT_GT(rimColoured, changed * 8 / 10);
    // A point 0.47 above the chair's position, inside its silhouette, where a highlight that
    // tinted the whole piece would show up.
    Vector3 seat = cam->WorldToScreenPoint({0.2f, 0.47f, -0.4f});
    EXPECT_LT(Distance(highlighted.GetPixel(static_cast<int>(seat.x), static_cast<int>(seat.y)),
                       plain.GetPixel(static_cast<int>(seat.x), static_cast<int>(seat.y))),
              0.01f)
        << "the chair itself keeps its look";
    chair->SetHighLight(false);
    EXPECT_LT(Distance(Frame().GetPixel(100, 100), plain.GetPixel(100, 100)), 0.01f);
}

TEST_F(EffectsRenderTest, AStarBurstFliesToTheHudCorner) {
    Camera* cam = MakeHeadOnCamera(Color(0.16f, 0.2f, 0.32f, 1));
    GameObject* flyStar = PrefabLibrary::Instantiate("prefabs/Effect/FlyStar/FlyStar", nullptr);
    ASSERT_NE(flyStar, nullptr);
    const Vector3 from(-0.5f, -2.0f, 0), corner(2.2f, 4.3f, 0);  // the HUD's star counter, top right
    // The callback captures this counter by reference, so it has to live until the flight is over.
    // It counts rather than flags, so that a second call would be noticed.
    int arrivals = 0;
    GlobalFunc::FlyParticleTo(flyStar->GetComponent<ParticleMove>(), from, corner,
                              [&arrivals] { ++arrivals; });
    ASSERT_NE(GameObject::Find("FlyStar"), nullptr) << "the copy flies, the template stays put";

    // Gold where the stars are: how much of it lies near a point.
    auto goldNear = [&](const Texture2D& image, Vector3 at, float radius) {
        // Counts gold pixels in a square around the projected point, not in a circle. The radius
        // is converted on the basis of a view 10 world units high: in an image 800 pixels high, a
        // radius of 1.0 becomes 80 pixels.
        Vector3 c = cam->WorldToScreenPoint(at);
        float r = radius * static_cast<float>(image.height()) / 10.0f;
        int gold = 0;
        for (int y = static_cast<int>(c.y - r); y <= static_cast<int>(c.y + r); ++y) {
            for (int x = static_cast<int>(c.x - r); x <= static_cast<int>(c.x + r); ++x) {
                // Near the corner the square can reach beyond the image, and those positions must
                // not be read.
                if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) continue;
                Color p = image.GetPixel(x, y);
                // Gold means strong red, a fair amount of green and little blue. The backdrop of
                // (0.16, 0.2, 0.32) already fails on red, so an empty area counts as zero.
                if (p.r > 0.7f && p.g > 0.5f && p.b < 0.45f) ++gold;
            }
        }
        return gold;
    };

    Frames(20);  // the burst spreads around where it was put
    Texture2D burst = Frame();
    WritePng(burst, "star_burst");
    EXPECT_GT(goldNear(burst, from, 1.0f), 200);
    // No star may be at the counter yet, otherwise the later stages would not show a flight.
    EXPECT_EQ(goldNear(burst, corner, 0.6f), 0);

    // Starts at 20 because that many frames have already run. The limit of 300 covers both waiting
    // loops together, so a flight that never arrives fails the test instead of hanging it.
    int frames = 20;
    // Steps one frame at a time until gold first shows around the middle of the path, at (0.85,
    // 1.15, 0). Waiting for the picture instead of a fixed frame keeps the test independent of the
    // exact flight speed.
    while (frames < 300 && goldNear(Frame(), (from + corner) * 0.5f, 1.2f) == 0) {
        Frames(1);
        ++frames;
    }
    Texture2D midway = Frame();
    WritePng(midway, "star_flight");
    EXPECT_GT(goldNear(midway, (from + corner) * 0.5f, 1.2f), 0) << "the stars cross the screen";
    // The arrival must be reported at the end of the flight, not while stars are still crossing.
    EXPECT_EQ(arrivals, 0);

    while (frames < 300 && arrivals == 0) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(GameObject::Find("FlyStar"), nullptr) << "the flight removes itself";
    Texture2D after = Frame();
    // Neither count can be negative, so a sum of zero means that both places are empty.
    EXPECT_EQ(goldNear(after, from, 2.0f) + goldNear(after, corner, 1.0f), 0);
}

TEST_F(EffectsRenderTest, AStorageCrateLiftsItsLidAtATap) {
    Camera* cam = RoomView();
    GameObject* crate = PrefabLibrary::Instantiate("prefabs/Boxes/StorageBox", nullptr);
    ASSERT_NE(crate, nullptr);
    crate->transform()->SetPosition({-0.6f, 0, -0.9f});
    auto* box = crate->GetComponent<Storagebox>();
    box->Init(StorageboxMessage{});
    Frames(1);
    Texture2D closed = Frame();
    // Stands for the tap: a drag that ends with the flag set to true, with no movement sent before
    // it.
    box->EndDrag(true);
    Frames(40);
    Texture2D open = Frame();
    WritePng(open, "storage_box_open");
    EXPECT_TRUE(box->_objType->gameObject()->activeSelf()) << "its top takes pieces now";
    // Where the lid lay, the crate's dark inside shows.
    const Vector3 middle = crate->transform()->position() + Vector3(0, 0.42f, 0);
    EXPECT_GT(Distance(At(open, *cam, middle), At(closed, *cam, middle)), 0.1f);
}

TEST_F(EffectsRenderTest, AnOrganizeBoxOpensAtTheFirstTapAndPopsItsPieceOut) {
    Camera* cam = RoomView();
    GameObject* boxObject = PrefabLibrary::Instantiate("prefabs/Boxes/OrganizeBox", nullptr);
    ASSERT_NE(boxObject, nullptr);
    boxObject->transform()->SetPosition({-0.6f, 0, -0.9f});
    auto* box = boxObject->GetComponent<OrganizeBox>();
    BaseFunitureRayCast* mug = Piece("mug", {0, 0, 0});
    mug->transform()->SetParent(box->funitureNode.get(), false);
    mug->transform()->SetLocalScale({2.5f, 2.5f, 2.5f});
    // Kept equal to the local scale set just above, so the animation component and the transform
    // agree on the mug's full size.
    mug->Animation()->_setScale = {2.5f, 2.5f, 2.5f};
    mug->gameObject()->SetActive(false);  // inside the box
    // The mug has to be in the box's list before Init and before the tap, since this list is what
    // ties the piece to the box.
    box->_baseFurnitures.emplace_back(mug->Furniture);
    box->Init(OrganizeBoxMessage{});
    Frames(70);  // the box model drops in after a second
    Texture2D closed = Frame();
    WritePng(closed, "organize_box_closed");
    // Both probe points are fixed before the box opens, so the closed and the open image are
    // compared at the same places.
    const Vector3 spawn = box->spawnPosion->position();
    const Vector3 lid = boxObject->transform()->position() + Vector3(0, 0.5f, -0.2f);

    box->EndDrag(true);
    // Stops early in the opening to catch the squash for the picture only. The 60 frames that
    // follow bring the total to 72 before anything is checked.
    Frames(12);
    Texture2D squashed = Frame();
    WritePng(squashed, "organize_box_squash");
    Frames(60);
    Texture2D open = Frame();
    WritePng(open, "organize_box_open");
    EXPECT_GT(Distance(At(open, *cam, lid), At(closed, *cam, lid)), 0.05f) << "the flaps are up";
    // Raised by 0.15 so that the sample hits the body of the mug and not the ground it stands on.
    EXPECT_GT(Distance(At(open, *cam, spawn + Vector3(0, 0.15f, 0)),
                       At(closed, *cam, spawn + Vector3(0, 0.15f, 0))),
              0.1f)
        << "the mug waits at the spawn point";
    EXPECT_TRUE(mug->gameObject()->activeSelf());
}

TEST_F(EffectsRenderTest, TheFirstBedroomsBoxHandsOutAPieceThatFloatsSeeThroughUntilItLands) {
    // The resolver is held statically and outlives the fixture's objects, which is why the test
    // clears it again at its end. It must be in place before the scene is loaded.
    SceneAssets::SetResolver(std::make_shared<FileAssetResolver>());
    SceneManager::LoadScene("Scene/Level1");
    Frames(1);
    CurrentLevelManager* level = CurrentLevelManager::Instance.get();
    ASSERT_NE(level, nullptr);
    // The level's own camera serves both for the rays and for the pixel samples; RoomView is not
    // used here.
    Camera* cam = level->MainCamera.get();
    OrganizeBox* box = level->Saver->OrganizeBoxs[0].get();
    level->NextStatu();  // the drag step: the box appears
    Frames(70);
    box->EndDrag(true);
    Frames(60);
    Texture2D handedOut = Frame();
    WritePng(handedOut, "room1_box_open");
    // The piece handed out hangs below the spawn point. The name check that follows guards the
    // rest of the test, whose drag targets were chosen for the pillow.
    BaseFunitureRayCast* pillow = box->spawnPosion->GetChild(0)->GetComponent<BaseFunitureRayCast>();
    ASSERT_EQ(pillow->gameObject()->name(), "Pillow");

    // Dragged over the wardrobe's corner, where nothing takes it, it floats see-through.
    pillow->BeginDrag(cam->ScreenPointToRay(cam->WorldToScreenPoint(pillow->transform()->position())));
    Frames(13);
    const Vector3 bed(0.8f, 0.63f, 2.05f);
    // Only the ray matters here: the piece is aimed at whatever lies under this screen position,
    // not moved to this exact point.
    pillow->OnDrag(cam->ScreenPointToRay(cam->WorldToScreenPoint({-2.8f, 3.2f, -2.9f})));
    Texture2D floating = Frame();
    WritePng(floating, "room1_floating");
    EXPECT_TRUE(pillow->IsVirtualFuniture());
    pillow->OnDrag(cam->ScreenPointToRay(cam->WorldToScreenPoint(bed)));
    // The flag is false because this is the release of a real drag, unlike the taps on the boxes
    // above.
    pillow->EndDrag(false);
    Frames(40);
    Texture2D landed = Frame();
    WritePng(landed, "room1_pillow_on_bed");
    EXPECT_EQ(pillow->Message.FunitureState, FunitureState::Active);
    // Samples 0.07 above the drop point, so within the pillow's thickness. The earlier image
    // serves as the comparison because the pillow was still at the box then.
    EXPECT_GT(Distance(At(landed, *cam, bed + Vector3(0, 0.07f, 0)),
                       At(handedOut, *cam, bed + Vector3(0, 0.07f, 0))),
              0.05f)
        << "the pillow shows on the bed";
    SceneAssets::SetResolver(nullptr);
}

}  // namespace
}  // namespace th::test
