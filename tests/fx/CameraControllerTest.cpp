#include <string>

#include "fx/CameraController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/input/InputInjector.h"
#include "platform/render/Camera.h"
#include "support/EngineFixture.h"

namespace th::test {
namespace {

// A rig on a 500 x 1000 portrait screen: the reference camera of size 10 at the rig's origin allows
// x in [-5, 5] and y in [-10, 10]; the view starts at size 4 in the middle.
class CameraControllerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetResolution(500, 1000);
        GameObject* rig = GameObject::Create("CameraRig");
        rig->transform()->SetEulerAngles({30, 45, 0});  // its local x, y are the view plane
        main = AddCamera(rig, "Main Camera", 4.0f);
        zone = AddCamera(rig, "B_ViewArea", 10.0f);
        zone->SetEnabled(false);
        controller = rig->AddComponent<CameraController>();
        controller->MainCamera = main;
        controller->ZoneCamera = zone;
        Frames(1);
    }
    void TearDown() override {
        InputInjector::Reset();
        Screen::ResetForEngine();
        EngineFixture::TearDown();
    }
    static Camera* AddCamera(GameObject* rig, const std::string& name, float size) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(rig->transform(), false);
        auto* camera = go->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = size;
        return camera;
    }
    Vector3 View() const { return main->transform()->localPosition(); }

    Camera* main = nullptr;
    Camera* zone = nullptr;
    CameraController* controller = nullptr;
};

TEST_F(CameraControllerTest, TheAllowedAreaIsTheReferenceViewAtTheScreensAspect) {
    struct Case {
        float size, aspect, halfWidth, halfHeight;
    };
    const Case cases[] = {{10, 0.5f, 5, 10}, {10, 2.0f, 10, 5}, {6, 1.0f, 6, 6}};
    for (const Case& c : cases) {
        Vector2 h = CameraController::HalfExtents(c.size, c.aspect);
        EXPECT_FLOAT_EQ(h.x, c.halfWidth) << c.aspect;
        EXPECT_FLOAT_EQ(h.y, c.halfHeight) << c.aspect;
    }
    EXPECT_FLOAT_EQ(controller->bounds().x, 5.0f);
    EXPECT_FLOAT_EQ(controller->bounds().y, 10.0f);
}

TEST_F(CameraControllerTest, TheViewMovesAgainstTheFingerAndStopsWithItsEdgeOnTheAreasEdge) {
    InputInjector::TouchDown(0, {250, 500});
    Frames(1);
    EXPECT_TRUE(controller->IsDragging());
    InputInjector::TouchMove(0, {150, 300});  // a fifth of the width left, a fifth of the height down
    Frames(1);
    EXPECT_FLOAT_EQ(View().x, 1.0f);  // half the area's width per screen width
    EXPECT_FLOAT_EQ(View().y, 2.0f);

    InputInjector::TouchMove(0, {1650, 300});  // far right: the view runs into the left edge
    Frames(1);
    EXPECT_FLOAT_EQ(View().x - 2.0f, -5.0f) << "the view's left edge sits on the area's left edge";
    EXPECT_FLOAT_EQ(View().y, 2.0f);
    InputInjector::TouchMove(0, {1650, -5000});  // far down: the top edge stops it
    Frames(1);
    EXPECT_FLOAT_EQ(View().y + 4.0f, 10.0f);
    EXPECT_FLOAT_EQ(View().z, 0.0f);

    InputInjector::TouchUp(0, {1650, -5000});
    Frames(2);
    EXPECT_FALSE(controller->IsDragging());
}

TEST_F(CameraControllerTest, APointerHeldStillKeepsTheViewStill) {
    InputInjector::TouchDown(0, {250, 500});
    Frames(1);
    InputInjector::TouchMove(0, {200, 500});
    Frames(1);
    const Vector3 moved = View();
    EXPECT_FLOAT_EQ(moved.x, 0.5f);
    Frames(30);
    EXPECT_EQ(View(), moved);
    EXPECT_TRUE(controller->IsDragging());
}

TEST_F(CameraControllerTest, APinchZoomsWithinItsLimitsAndKeepsTheViewInsideTheArea) {
    // Finger 0 stays put, so only the pinch acts. At 60 fps a spread of 600 px doubles the factor.
    InputInjector::TouchDown(0, {250, 200});
    InputInjector::TouchDown(1, {250, 300});
    Frames(1);
    InputInjector::TouchMove(1, {250, 900});
    Frames(1);
    EXPECT_FLOAT_EQ(main->orthographicSize, 2.0f);
    InputInjector::TouchMove(1, {250, 2100});  // would go to 2/3: stops on the smallest size
    Frames(1);
    EXPECT_FLOAT_EQ(main->orthographicSize, 1.0f);

    // Zooming out from the right of the area grows to the widest view and slides back inside.
    main->orthographicSize = 4.0f;
    main->transform()->SetLocalPosition({3, 0, 0});
    InputInjector::TouchMove(1, {250, 1650});  // 450 px closer: factor 1 - 450 * 0.1 / 60 = 0.25
    Frames(1);
    EXPECT_FLOAT_EQ(main->orthographicSize, 10.0f);
    EXPECT_FLOAT_EQ(View().x + 5.0f, 5.0f) << "right edge on the area's right edge";

    // A size below the smallest, set from outside, is left alone.
    main->orthographicSize = 0.5f;
    InputInjector::TouchMove(1, {250, 1000});
    Frames(1);
    EXPECT_FLOAT_EQ(main->orthographicSize, 0.5f);

    InputInjector::TouchUp(1, {250, 1000});
    Frames(1);
    InputInjector::TouchDown(1, {250, 300});
    InputInjector::TouchUp(0, {250, 200});
    Frames(2);
    EXPECT_FLOAT_EQ(main->orthographicSize, 0.5f);
}

TEST_F(CameraControllerTest, TheOutlinesFrameTheAreaAndTheViewInWorldSpace) {
    controller->RefreshZoneOutlines();
    ASSERT_EQ(controller->lstVZone.size(), 2u);
    Transform* rig = controller->transform();
    const auto& area = controller->lstVZone[0];
    ASSERT_EQ(area.size(), 5u);
    EXPECT_EQ(area.front(), area.back()) << "closed";
    EXPECT_EQ(area[0], rig->TransformPoint({-5, 10, 0}));
    EXPECT_EQ(area[2], rig->TransformPoint({5, -10, 0}));
    EXPECT_EQ(controller->lstVZone[1][1], rig->TransformPoint({2, 4, 0}));
}

}  // namespace
}  // namespace th::test
