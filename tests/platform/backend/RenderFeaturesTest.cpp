/*
 * Draws small scenes of unlit boxes through the real renderer and checks single pixels of what
 * comes back. A test builds its camera and boxes, renders, then turns world points into pixels
 * through that same camera, so the expected colours follow from the geometry. The scenes cover
 * blending, reading a render texture back, outlines, and two cameras sharing one screen. Objects
 * go into the scene as they are created, so changes to a material, component or camera show from
 * the next render on.
 */
#include <fstream>
#include <iterator>

#include "GlFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderTexture.h"

using namespace th;

namespace {

// A head-on orthographic camera at z = -10 looking along +z, 10 units tall, on a grey backdrop.
class RenderFeaturesTest : public test::GlFixture {
protected:
    Camera* MakeCamera() { return MakeHeadOnCamera(Color(0.5f, 0.5f, 0.5f, 1.0f)); }
    // An unlit box, so the colours on screen are exactly the material's.
    MeshRenderer* MakeBox(const char* name, Vector3 pos, Vector3 size, Color color) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        PrimitiveParams p;
        p.size = size;
        go->AddComponent<MeshFilter>()->sharedMesh = PrimitiveMesh::Cached(p);
        auto* r = go->AddComponent<MeshRenderer>();
        auto m = std::make_shared<Material>("Unlit");
        m->color = color;
        r->SetSharedMaterial(m);
        // The pixel checks compare flat colours, and a contact shadow would darken surfaces near
        // the box.
        r->contactShadow = false;
        return r;
    }
};

// Turns on blending through the material's properties, keywords and queue, and leaves its colour
// alone. The caller has to supply an alpha below 1 for anything to show through.
void SeeThrough(Material& m) {
    m.SetFloat("_Mode", 3);
    m.SetInt("_SrcBlend", 5);
    m.SetInt("_DstBlend", 10);
    m.DisableKeyword("_ALPHATEST_ON");
    m.EnableKeyword("_ALPHABLEND_ON");
    m.SetRenderQueue(4000);
}

}  // namespace

TEST_F(RenderFeaturesTest, SeeThroughMaterialBlendsWithWhatIsBehind) {
    Camera* cam = MakeCamera();
    MakeBox("Back", {0, 0, 2}, {6, 6, 1}, Color::red());
    // The alpha of 0.5 has no effect while the material is still opaque, so the first frame shows
    // pure blue here.
    MeshRenderer* front = MakeBox("Front", {0, 0, 0}, {2, 2, 1}, {0, 0, 1, 0.5f});
    Texture2D opaque = Frame();
    test::ExpectNotBlank(opaque);
    test::ExpectColorNear(At(opaque, *cam, {0, 0, 0}), Color::blue(), 0.01f);
    // The point (2, 2) is outside the front box, which reaches 1 unit from the centre, but inside
    // the back one, which reaches 3.
    test::ExpectColorNear(At(opaque, *cam, {2, 2, 0}), Color::red(), 0.01f);

    SeeThrough(*front->material());
    Texture2D blended = Frame();
    WritePng(blended, "see_through");
    // Half of blue plus half of the red behind it: (0, 0, 1) * 0.5 + (1, 0, 0) * 0.5 = (0.5, 0,
    // 0.5).
    test::ExpectColorNear(At(blended, *cam, {0, 0, 0}), {0.5f, 0, 0.5f, 1}, 0.02f);
    test::ExpectColorNear(At(blended, *cam, {4.5f, 4.5f, 0}), {0.5f, 0.5f, 0.5f, 1}, 0.01f);
}

TEST_F(RenderFeaturesTest, RenderTextureReadBackSurvivesPng) {
    Camera* cam = MakeCamera();
    MakeBox("Green", {-1, 0, 0}, {2, 4, 1}, Color::green());
    MakeBox("Yellow", {2, 1, 0}, {1, 1, 1}, Color::yellow());
    cam->targetTexture = std::make_shared<RenderTexture>(160, 120);
    // Draws this one camera straight into its target, without a whole frame.
    cam->Render();

    // ReadPixels copies from the active target, so the target is made active first and cleared
    // again once the pixels are in `shot`.
    RenderTexture::SetActive(cam->targetTexture.get());
    Texture2D shot(160, 120);
    ASSERT_TRUE(shot.ReadPixels({0, 0, 160, 120}, 0, 0));
    shot.Apply();
    RenderTexture::SetActive(nullptr);
    test::ExpectColorNear(At(shot, *cam, {-1, 0, 0}), Color::green(), 0.01f);
    test::ExpectColorNear(At(shot, *cam, {2, 1, 0}), Color::yellow(), 0.01f);
    // A corner pixel that neither box reaches, so it holds the clear colour.
    test::ExpectColorNear(shot.GetPixel(2, 2), cam->backgroundColor, 0.01f);

    std::vector<uint8_t> png = ImageConversion::EncodeToPNG(shot);
    // Starts at 1x1, so the comparison below passes only if loading also takes on the size of the
    // PNG. PNG is lossless, which is why the bytes must match exactly.
    Texture2D decoded(1, 1);
    ASSERT_TRUE(ImageConversion::LoadImage(decoded, png));
    EXPECT_EQ(decoded.rawData(), shot.rawData());
    // The same image through the whole-target helper.
    EXPECT_EQ(cam->targetTexture->ToTexture2D()->rawData(), shot.rawData());
    // A scaled copy keeps the picture.
    auto half = RenderTexture::GetTemporary(80, 60);
    Graphics::Blit(cam->targetTexture.get(), half.get());
    auto small = half->ToTexture2D();
    Vector3 green = cam->WorldToScreenPoint({-1, 0, 0});
    // The copy has half the pixels each way, so screen coordinates are halved too: 120 rows for 10
    // units put the green box's centre at (68, 60), which becomes (34, 30).
    test::ExpectColorNear(small->GetPixel(static_cast<int>(green.x / 2), static_cast<int>(green.y / 2)),
                          Color::green(), 0.02f);
    RenderTexture::ReleaseTemporary(half);
    // Off-target rectangles are refused.
    RenderTexture::SetActive(cam->targetTexture.get());
    // The rectangle would end at 200 in both directions, past 160 and 120. The target is active,
    // so the refusal is about the bounds.
    EXPECT_FALSE(shot.ReadPixels({100, 100, 100, 100}, 0, 0));
    RenderTexture::SetActive(nullptr);
}

TEST_F(RenderFeaturesTest, OutlineDrawsARimOnlyWhileEnabled) {
    Camera* cam = MakeCamera();
    MeshRenderer* box = MakeBox("Piece", {0, 0, 0}, {2, 2, 2}, Color::white());
    auto* outline = box->gameObject()->AddComponent<Outline>();
    outline->SetOutlineColor(Color::green());
    outline->SetOutlineWidth(6);
    Texture2D on = Frame();
    WritePng(on, "outline");
    // The box is 2 units wide, so its right edge is at x = 1. With a rim 6 wide, 3 pixels further
    // out falls well inside it.
    Vector3 edge = cam->WorldToScreenPoint({1, 0, 0});
    // Three pixels outside the right edge: rim colour; the box itself stays white.
    test::ExpectColorNear(on.GetPixel(static_cast<int>(edge.x) + 3, static_cast<int>(edge.y)), Color::green(),
                          0.02f);
    test::ExpectColorNear(At(on, *cam, {0, 0, 0}), Color::white(), 0.01f);

    outline->SetEnabled(false);
    Texture2D off = Frame();
    test::ExpectColorNear(off.GetPixel(static_cast<int>(edge.x) + 3, static_cast<int>(edge.y)),
                          cam->backgroundColor, 0.01f);
}

TEST_F(RenderFeaturesTest, CullingMaskDepthOrderAndViewportRect) {
    Camera* cam = MakeCamera();
    MeshRenderer* hidden = MakeBox("UiOnly", {0, 0, 0}, {2, 2, 1}, Color::red());
    hidden->gameObject()->SetLayer(LayerMask::NameToLayer("UI"));
    cam->cullingMask = ~LayerMask::GetMask({"UI"});
    // A second camera drawn later into the top-right quarter, clearing only depth.
    Camera* overlay = MakeCamera();
    overlay->depth = 1;
    // Keeps the colours the first camera drew, while its depth values can't hide what this camera
    // draws.
    overlay->clearFlags = CameraClearFlags::Depth;
    overlay->cullingMask = LayerMask::GetMask({"UI"});
    // Fractions of the 540x960 screen: the quarter starts at (270, 480) and its centre is (405,
    // 720).
    overlay->rect = {0.5f, 0.5f, 0.5f, 0.5f};
    Texture2D image = Frame();
    // The main camera skips the UI layer: its centre shows the backdrop.
    test::ExpectColorNear(image.GetPixel(270, 480 - 20), cam->backgroundColor, 0.01f);
    // The overlay camera draws it, centred in its quarter, over the first camera's image.
    test::ExpectColorNear(image.GetPixel(405, 720), Color::red(), 0.01f);
    // Inside the quarter but beside the box, which is 96 pixels wide there: 2 of 10 units in a
    // view 480 pixels high.
    test::ExpectColorNear(image.GetPixel(300, 520), cam->backgroundColor, 0.01f);
}
