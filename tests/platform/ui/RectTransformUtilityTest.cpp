/*
 * Checks that a UI point keeps its identity when taken from an element's local space to world
 * space, to screen pixels and back, and that screen-space canvases stay fitted to the screen. The
 * null or real camera chosen for a canvas is passed on to the utility calls, so one test body
 * covers overlay and camera canvases. A second test changes a camera canvas's plane distance,
 * camera rotation and parent, runs a frame after the changes, and expects the same pixel position
 * as before.
 */
#include "UiFixture.h"
#include "platform/core/Screen.h"
#include "platform/ui/RectTransformUtility.h"
#include "support/MathAsserts.h"

using namespace th;

namespace {

class RectTransformUtilityTest : public test::UiFixture {};

}  // namespace

// Local point -> world -> screen -> local again, on a tilted element, for an overlay canvas and for
// camera canvases seen through perspective and orthographic cameras.
TEST_F(RectTransformUtilityTest, ScreenToLocalRoundTrips) {
    struct Case {
        const char* name;
        bool camera;
        // Read only when camera is true; the overlay case builds no camera at all.
        bool orthographic;
    };
    for (const Case& c :
         {Case{"overlay", false, false}, Case{"perspective", true, false}, Case{"ortho", true, true}}) {
        SCOPED_TRACE(c.name);
        // Each case builds its own camera and canvas, so the engine is reset first to keep the
        // previous case's objects out of it.
        Engine::Reset();
        Camera* cam = c.camera ? MakeCamera({1, 2, -10}, c.orthographic) : nullptr;
        Canvas* canvas = c.camera ? MakeCameraCanvas(cam, 25) : MakeOverlayCanvas();
        RectTransform* card = MakeRect("Card", canvas->transform(), {60, -120}, {200, 80});
        card->SetLocalEulerAngles({0, 0, 30});

        // The card spans -100..100 by -40..40 around its pivot, so the last two points lie 5 to 10
        // units inside its edges and must still count as contained.
        for (Vector2 local : {Vector2(0, 0), Vector2(-90, 30), Vector2(95, -35)}) {
            Vector3 world = card->TransformPoint(Vector3(local));
            Vector2 screen = RectTransformUtility::WorldToScreenPoint(cam, world);
            Vector2 back;
            ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(card, screen, cam, back));
            EXPECT_NEAR(back.x, local.x, 2e-2f);
            EXPECT_NEAR(back.y, local.y, 2e-2f);
            EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(card, screen, cam));
            Vector3 onPlane;
            ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(card, screen, cam, onPlane));
            test::ExpectNear(onPlane, world, 1e-3f);
        }
        // Local y 60 is 20 units beyond the card's top edge at 40. The point goes through the
        // card's own transform, so it stays outside whatever the tilt.
        Vector2 outside = RectTransformUtility::WorldToScreenPoint(cam, card->TransformPoint({0, 60, 0}));
        EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(card, outside, cam));

        // A screen-space canvas covers the screen exactly.
        Vector3 corners[4];
        canvas->rectTransform()->GetWorldCorners(corners);
        Vector2 lowerLeft = RectTransformUtility::WorldToScreenPoint(cam, corners[0]);
        Vector2 upperRight = RectTransformUtility::WorldToScreenPoint(cam, corners[2]);
        EXPECT_NEAR(lowerLeft.x, 0, 1e-2f);
        EXPECT_NEAR(lowerLeft.y, 0, 1e-2f);
        EXPECT_NEAR(upperRight.x, static_cast<float>(Screen::width()), 1e-2f);
        EXPECT_NEAR(upperRight.y, static_cast<float>(Screen::height()), 1e-2f);
        if (cam) {
            // Its plane is planeDistance in front of the camera.
            Vector3 toCanvas = canvas->transform()->position() - cam->transform()->position();
            // The dot product with forward measures depth along the view direction, which leaves
            // out any sideways offset between canvas and camera.
            EXPECT_NEAR(Vector3::Dot(toCanvas, cam->transform()->forward()), 25.0f, 1e-3f);
        }
    }
}

TEST_F(RectTransformUtilityTest, CameraCanvasFollowsItsCameraAndPlaneDistance) {
    Camera* cam = MakeCamera({0, 0, -10});
    Canvas* canvas = MakeCameraCanvas(cam, 50);
    RectTransform* dot = MakeRect("Dot", canvas->transform(), {100, 200}, {10, 10});
    Vector2 screen = RectTransformUtility::WorldToScreenPoint(cam, dot->position());
    // The canvas centre lands on pixel (270, 480) and one canvas unit covers one pixel, so the
    // offset (100, 200) gives (370, 680).
    EXPECT_NEAR(screen.x, 270 + 100, 1e-2f);
    EXPECT_NEAR(screen.y, 480 + 200, 1e-2f);

    // The panel manager moves panels between layers by plane distance; the camera turns.
    canvas->planeDistance = 1;
    cam->transform()->SetRotation(Quaternion::Euler(0, 40, 0));
    // The canvas is placed again during a frame, so the new distance and rotation are checked only
    // after one has run.
    Frames(1);
    screen = RectTransformUtility::WorldToScreenPoint(cam, dot->position());
    EXPECT_NEAR(screen.x, 370, 1e-2f);
    EXPECT_NEAR(screen.y, 680, 1e-2f);
    // The z of a viewport point is its depth in front of the camera, here the new plane distance
    // of 1.
    EXPECT_NEAR(cam->WorldToViewportPoint(dot->position()).z, 1.0f, 1e-4f);

    // Panels live under the panel manager's object; its scale does not change what they cover.
    GameObject* manager = GameObject::Create("UIManager");
    manager->transform()->SetLocalScale({2, 2, 2});
    canvas->transform()->SetParent(manager->transform(), true);
    Frames(1);
    screen = RectTransformUtility::WorldToScreenPoint(cam, dot->position());
    EXPECT_NEAR(screen.x, 370, 1e-2f);
    EXPECT_NEAR(screen.y, 680, 1e-2f);
}
