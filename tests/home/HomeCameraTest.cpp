/*
 * Boots the game into the home with one level finished and checks that two pieces of code driving
 * one camera agree. The home frames zones 1 to 4, and the camera rig reports how far that view
 * oversteps its pan area. Injected touches then drag the view far past the area, and the rig has
 * to stop it at the edge.
 */
#include <gtest/gtest.h>

#include "flow/BootFixture.h"
#include "fx/CameraController.h"
#include "home/HomeManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/input/InputInjector.h"
#include "platform/render/Camera.h"

using namespace th;

namespace {

// The shipped home's camera rig: the player pans and pinches the home's camera within its area.
class HomeCameraTest : public test::BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        Data data;
        data.FinishLevels = {1};  // past the first level: the home frames the current zone
        WriteSave(data);
        BootToHome();
        home = HomeManager::Instance.get();
        ASSERT_NE(home, nullptr);
        GameObject* rig = GameObject::Find("CameraRig");
        ASSERT_NE(rig, nullptr);
        controller = rig->GetComponent<CameraController>();
        ASSERT_NE(controller, nullptr);
    }
    void TearDown() override {
        // Injected touches are static state that would outlive this test, so they are cleared
        // before the base fixture tears down.
        InputInjector::Reset();
        BootFixture::TearDown();
    }
    Vector3 View() const { return controller->MainCamera->transform()->localPosition(); }

    HomeManager* home = nullptr;
    CameraController* controller = nullptr;
};

TEST_F(HomeCameraTest, EveryZoneTheHomeFramesLiesInsideTheAreaAndAFarDragStopsAtItsEdge) {
    ASSERT_EQ(controller->MainCamera.get(), home->MainCamera.get()) << "the rig moves the home's own camera";
    ASSERT_NE(controller->ZoneCamera.get(), nullptr);
    for (int32_t zone = 1; zone <= 4; ++zone) {
        // With false the view jumps without a tween, so the overshoot read next already sees the
        // final position.
        home->MoveCamToZone(zone, false);
        Vector2 o = controller->Overshoot(View());
        EXPECT_FLOAT_EQ(o.x, 0.0f) << "zone " << zone << ": the first touch must not jump the view";
        EXPECT_FLOAT_EQ(o.y, 0.0f) << "zone " << zone;
    }
    // A new player's view stands where the zone camera does, a little wider.
    Camera& view = *controller->MainCamera;
    const float framed = view.orthographicSize;
    view.transform()->SetPosition(home->B_ZoneCamera->transform()->position());
    view.orthographicSize = home->B_ZoneCamera->orthographicSize;
    EXPECT_FLOAT_EQ(controller->Overshoot(View()).x, 0.0f) << "the first level's view";
    // The zone size comes back here, so the drag below is measured at the size the home normally
    // uses.
    view.orthographicSize = framed;

    home->MoveCamToZone(1, false);
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The touch gets a frame of its own before it moves, so the rig sees a press first and a drag
    // second.
    InputInjector::TouchDown(0, {w / 2, h / 2});
    Frames(1);
    InputInjector::TouchMove(0, {w * 40, h / 2});  // far to the right: the view goes left to the edge
    Frames(1);
    // The view's left edge is its centre less its half width. The area is centred on the zone
    // camera, with bounds().x as its half width, so both edges are compared in the same local
    // space.
    const Vector2 half = CameraController::HalfExtents(view.orthographicSize, view.aspect());
    const float areaLeft = controller->ZoneCamera->transform()->localPosition().x - controller->bounds().x;
    EXPECT_NEAR(View().x - half.x, areaLeft, 1e-3f);
    InputInjector::TouchUp(0, {w * 40, h / 2});
    Frames(1);
    EXPECT_FALSE(controller->IsDragging());
}

}  // namespace
