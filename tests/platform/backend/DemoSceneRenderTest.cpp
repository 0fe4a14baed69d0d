#include "GlFixture.h"
#include "game/render/DemoScene.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

using namespace th;

namespace {

class DemoSceneRenderTest : public test::GlFixture {};

// Warm wood: clearly more red than green, more green than blue.
void ExpectHoney(Color c) {
    EXPECT_GT(c.r, 0.6f);
    EXPECT_GT(c.r - c.g, 0.1f);
    EXPECT_GT(c.g - c.b, 0.1f);
}

}  // namespace

TEST_F(DemoSceneRenderTest, ShowsTheRoomInItsColours) {
    app::DemoScene demo = app::DemoScene::Build();
    Frames(1);
    Texture2D image = Frame();
    WritePng(image, "demo");
    test::ExpectNotBlank(image, 64);

    // Backdrop above the walls, in the camera's background colour.
    test::ExpectColorNear(image.GetPixel(10, 950), demo.camera->backgroundColor, 0.02f);
    // Open floor near the front corner: honey planks.
    ExpectHoney(At(image, *demo.camera, {-2.2f, 0.0f, -2.4f}));
    // The left wall, high up: peach, warm and light.
    Color wall = At(image, *demo.camera, {-2.0f, 3.0f, 3.0f});
    EXPECT_GT(wall.r, 0.7f);
    EXPECT_GT(wall.r, wall.g);
    EXPECT_GT(wall.g, wall.b);
    // The blanket on the bed is teal.
    Color blanket = At(image, *demo.camera, demo.bed->transform()->TransformPoint({0.2f, 0.67f, -0.6f}));
    EXPECT_GT(blanket.g, blanket.r + 0.1f);
    EXPECT_GT(blanket.b, blanket.r + 0.1f);
}
