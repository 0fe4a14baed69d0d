#include "GlFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/ProceduralSprites.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace th;

namespace {

const Color kBackdrop{0.5f, 0.5f, 0.5f, 1.0f};

class SceneRenderTest : public test::GlFixture {
protected:
    Camera* MakeCamera(Vector3 position, Quaternion rotation, bool ortho = true) {
        GameObject* go = GameObject::Create("Camera");
        go->transform()->SetPositionAndRotation(position, rotation);
        Camera* cam = go->AddComponent<Camera>();
        cam->orthographic = ortho;
        cam->orthographicSize = 5;
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = kBackdrop;
        return cam;
    }
    MeshRenderer* MakeBox(Vector3 pos, Vector3 size, Color color, const char* shader = "Unlit") {
        GameObject* go = GameObject::Create("Box");
        go->transform()->SetPosition(pos);
        PrimitiveParams p;
        p.size = size;
        go->AddComponent<MeshFilter>()->sharedMesh = PrimitiveMesh::Cached(p);
        auto* r = go->AddComponent<MeshRenderer>();
        auto m = std::make_shared<Material>(shader);
        m->color = color;
        r->SetSharedMaterial(m);
        return r;
    }
    static void SeeThrough(Material& m, float alpha) {
        m.color.a = alpha;
        m.SetInt("_SrcBlend", 5);
        m.SetInt("_DstBlend", 10);
        m.SetRenderQueue(3000);
    }
};

}  // namespace

TEST_F(SceneRenderTest, ContactShadowDarkensTheSurfaceBelowAPiece) {
    // Looking straight down on a white floor with a small box standing on it.
    Camera* cam = MakeCamera({0, 10, 0}, Quaternion::Euler(90, 0, 0));
    MakeBox({0, -0.05f, 0}, {20, 0.1f, 20}, Color::white())->contactShadow = false;
    MeshRenderer* box = MakeBox({0, 0.5f, 0}, {1, 1, 1}, Color::red());
    Texture2D image = Frame();
    WritePng(image, "contact_shadow");
    Color beside = At(image, *cam, {0.58f, 0, 0});
    Color far = At(image, *cam, {3, 0, 3});
    test::ExpectColorNear(far, Color::white(), 0.01f);
    EXPECT_LT(beside.r, 0.97f);  // the soft blob reaches just past the footprint
    EXPECT_GT(beside.r, 0.5f);   // ... softly
    // Lifted well above the floor, the piece casts nothing.
    box->transform()->SetPosition({0, 3.0f, 0});
    Texture2D lifted = Frame();
    test::ExpectColorNear(At(lifted, *cam, {0.58f, 0, 0}), Color::white(), 0.01f);
}

TEST_F(SceneRenderTest, TransparentQueueDrawsBackToFront) {
    Camera* cam = MakeCamera({0, 0, -10}, Quaternion::identity());
    MeshRenderer* nearBox = MakeBox({0, 0, 0}, {2, 2, 0.2f}, Color::red());
    MeshRenderer* farBox = MakeBox({0, 0, 2}, {2, 2, 0.2f}, Color::blue());
    SeeThrough(*nearBox->material(), 0.5f);
    SeeThrough(*farBox->material(), 0.5f);
    Texture2D image = Frame();
    // Far blue first over grey, then near red over that: red dominates, blue shows through.
    Color c = At(image, *cam, {0, 0, 0});
    test::ExpectColorNear(c, {0.5f * 1 + 0.5f * 0.25f, 0.5f * 0.25f, 0.5f * (0.5f * 1 + 0.5f * 0.5f), 1},
                          0.02f);
    // Moving the red box behind flips the order.
    nearBox->transform()->SetPosition({0, 0, 4});
    Texture2D flipped = Frame();
    Color d = At(flipped, *cam, {0, 0, 0});
    EXPECT_GT(d.b, d.r + 0.2f);
}

TEST_F(SceneRenderTest, SpriteRendererDrawsItsSpriteTintedAndSorted) {
    Camera* cam = MakeCamera({0, 0, -10}, Quaternion::identity());
    auto make = [](const char* name, Vector3 pos, int order, Color color) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = ProceduralSprites::Get("coin", 200);  // 2 units across at 100 pixels per unit
        sr->color = color;
        sr->sortingOrder = order;
        return sr;
    };
    make("Back", {0.5f, 0, 0}, 1, Color::white());
    SpriteRenderer* front = make("Front", {-0.5f, 0, 0}, 2, {0.2f, 1, 0.2f, 1});
    Texture2D image = Frame();
    WritePng(image, "sprites");
    test::ExpectNotBlank(image);
    // The corner of the coin's square stays clear; its middle is gold; the tinted one is drawn on top.
    test::ExpectColorNear(At(image, *cam, {1.45f, 0.95f, 0}), kBackdrop, 0.01f);
    Color gold = At(image, *cam, {0.9f, 0, 0});
    EXPECT_GT(gold.r, 0.8f);
    EXPECT_LT(gold.b, 0.5f);
    Color overlap = At(image, *cam, {0.0f, -0.3f, 0});
    EXPECT_GT(overlap.g, overlap.r + 0.2f);
    front->sortingOrder = 0;
    Color under = At(Frame(), *cam, {0.0f, -0.3f, 0});
    EXPECT_GT(under.r, 0.8f);
}

TEST_F(SceneRenderTest, CameraCanvasSitsAtItsPlaneDistanceBehindNearerGeometry) {
    Camera* cam = MakeCamera({0, 0, -10}, Quaternion::identity(), false);
    cam->farClipPlane = 200;
    GameObject* go = GameObject::Create("Panel");
    auto* canvas = go->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvas->planeDistance = 50;
    GameObject* imgGo = GameObject::Create("Fill", go->transform());
    auto* rt = imgGo->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    imgGo->AddComponent<Image>()->color = Color::green();
    // A box in front of the panel (20 units from the camera) covers it; the rest shows the panel.
    MakeBox({0, 0, 10}, {4, 4, 1}, Color::red());
    Frames(1);
    Texture2D image = Frame();
    test::ExpectColorNear(image.GetPixel(270, 480), Color::red(), 0.01f);
    test::ExpectColorNear(image.GetPixel(20, 20), Color::green(), 0.01f);
    // Closer than the box, the panel covers it.
    canvas->planeDistance = 5;
    Frames(1);
    test::ExpectColorNear(Frame().GetPixel(270, 480), Color::green(), 0.01f);
}
