#include "GlFixture.h"
#include "game/render/DemoScene.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"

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

TEST_F(DemoSceneRenderTest, DraggedPieceTurnsSeeThroughAndAWrongOneIsOutlined) {
    app::DemoScene demo = app::DemoScene::Build();
    Frames(1);
    Vector3 onBlanket = demo.bed->transform()->TransformPoint({0.2f, 0.67f, -0.6f});
    Color solid = At(Frame(), *demo.camera, onBlanket);

    // The bed lifted and see-through, as while dragging: the floor shows through the blanket.
    auto* bed = demo.bed->GetComponent<MeshRenderer>();
    for (Material* m : bed->materials()) {
        m->SetFloat("_Mode", 3);
        m->SetInt("_SrcBlend", 5);
        m->SetInt("_DstBlend", 10);
        m->DisableKeyword("_ALPHATEST_ON");
        m->EnableKeyword("_ALPHABLEND_ON");
        m->SetRenderQueue(4000);
    }
    auto* outline = demo.table->AddComponent<Outline>();
    outline->SetOutlineColor(Color::FromBytes(0xFF, 0x5A, 0x4E));
    Texture2D image = Frame();
    WritePng(image, "demo_drag");
    Color ghost = At(image, *demo.camera, onBlanket);
    EXPECT_GT(ghost.r, solid.r + 0.15f);  // warmer: the honey floor mixes in
    // Just above the table top's far corner: the rim colour.
    Vector3 corner =
        demo.camera->WorldToScreenPoint(demo.table->transform()->TransformPoint({0, 0.78f, 0.4f}));
    int rim = 0;
    for (int dy = 1; dy < 10; ++dy) {
        Color c = image.GetPixel(static_cast<int>(corner.x), static_cast<int>(corner.y) + dy);
        if (c.r > 0.9f && c.g < 0.45f && c.b < 0.4f) ++rim;
    }
    EXPECT_GT(rim, 1);
}
