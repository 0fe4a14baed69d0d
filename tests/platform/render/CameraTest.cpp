/*
 * Checks that a camera's screen and world conversions agree with each other under both
 * projections, and that the orthographic size fixes the visible height. Screen points are in
 * pixels, with z as the distance in front of the camera. The expected numbers rest on a default
 * screen of 540 by 960.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "support/EngineFixture.h"
#include "support/MathAsserts.h"

using namespace th;

namespace {

class CameraTest : public test::EngineFixture {
protected:
    Camera* MakeCamera(bool ortho) {
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPositionAndRotation({0, 10, -10}, Quaternion::Euler(30, 45, 0));
        Camera* cam = go->AddComponent<Camera>();
        cam->orthographic = ortho;
        return cam;
    }
};

// Hides the tolerance, as the round trips lose some float precision.
void ExpectNear(Vector3 a, Vector3 b) {
    test::ExpectNear(a, b, 1e-3f);
}

}  // namespace

TEST_F(CameraTest, ScreenAndWorldRoundTripBothProjections) {
    for (bool ortho : {true, false}) {
        // Removes the camera of the previous pass, so Camera::main() can only mean the new one.
        Engine::Reset();
        Camera* cam = MakeCamera(ortho);
        EXPECT_EQ(Camera::main(), cam);
        Vector3 world(1.5f, 0.2f, -0.7f);
        Vector3 screen = cam->WorldToScreenPoint(world);
        ExpectNear(cam->ScreenToWorldPoint(screen), world);
        // The centre of the screen lies straight ahead.
        Vector3 centre = cam->ScreenToWorldPoint({270, 480, 4});
        ExpectNear(centre, cam->transform()->position() + cam->transform()->forward() * 4.0f);
        // A ray through a point's screen position passes through the point.
        Ray ray = cam->ScreenPointToRay(screen);
        Vector3 toPoint = world - ray.origin;
        // The cross product of two unit vectors is zero when they are parallel, whatever the
        // distance to the point.
        ExpectNear(Vector3::Cross(toPoint.normalized(), ray.direction), Vector3::zero());
    }
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
    Camera* cam = MakeCamera(true);
    cam->transform()->SetPositionAndRotation({0, 0, -10}, Quaternion::identity());
    cam->orthographicSize = 4.0f;
    ExpectNear(cam->ScreenToWorldPoint({270, 960, 10}), {0, 4, 0});
    // The half width follows from the aspect: 4 * 540 / 960 = 2.25.
    ExpectNear(cam->ScreenToWorldPoint({540, 480, 10}), {4 * 540.0f / 960.0f, 0, 0});
    Screen::SetResolution(1080, 1920);  // same aspect, same world
    ExpectNear(cam->ScreenToWorldPoint({540, 1920, 10}), {0, 4, 0});
    cam->SetTargetSize(256, 256);
    // A square target replaces the screen as the source of the aspect.
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    cam->gameObject()->SetActive(false);
    // A camera on an inactive object no longer counts as the main one.
    EXPECT_EQ(Camera::main(), nullptr);
}
