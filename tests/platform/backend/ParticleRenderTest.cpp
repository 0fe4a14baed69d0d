#include "GlFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace th;

namespace {

const Color kDarkBackdrop{0.1f, 0.1f, 0.15f, 1.0f};

// A head-on orthographic camera at z = -10 looking along +z, 10 units tall, on a dark backdrop, and
// world-space bursts of still particles.
class ParticleRenderTest : public test::GlFixture {
protected:
    Camera* MakeCamera() { return MakeHeadOnCamera(kDarkBackdrop); }
    // `count` particles of `size` all at the emitter, which sits at `position` (local to `parent`).
    ParticleSystem* MakeBurst(const char* name, Vector3 position, Color color, float size, int count = 10,
                              Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetLocalPosition(position);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
        ps->main.startSpeed = 0.0f;
        ps->main.startSize = size;
        ps->main.startColor = color;
        ps->main.startLifetime = 10.0f;
        ps->shape.enabled = false;
        ps->emission.rateOverTime = 0.0f;
        ps->emission.bursts = {{0.0f, count, 1, 0.01f}};
        return ps;
    }
};

}  // namespace

TEST_F(ParticleRenderTest, BurstShowsAtItsPlaceBehindNearerGeometryAndFollowsCulling) {
    Camera* cam = MakeCamera();
    ParticleSystem* bright = MakeBurst("Bright", {2, 3, 0}, Color::yellow(), 1.0f);
    ParticleSystem* stars = MakeBurst("Stars", {-2, -2, 0}, Color::white(), 2.0f, 1);
    stars->renderer()->spriteKey = "star";
    // An opaque box nearer the camera hides a third burst.
    ParticleSystem* hidden = MakeBurst("Hidden", {0, 3, 0}, Color::yellow(), 1.0f);
    GameObject* boxGo = GameObject::Create("Box");
    boxGo->transform()->SetPosition({0, 3, -2});
    PrimitiveParams box;
    box.size = {1.5f, 1.5f, 0.5f};
    boxGo->AddComponent<MeshFilter>()->sharedMesh = PrimitiveMesh::Cached(box);
    auto* boxRenderer = boxGo->AddComponent<MeshRenderer>();
    auto red = std::make_shared<Material>("Unlit");
    red->color = Color::red();
    boxRenderer->SetSharedMaterial(red);
    boxRenderer->contactShadow = false;

    Frames(1);
    Texture2D image = Frame();
    WritePng(image, "particles");
    test::ExpectColorNear(At(image, *cam, {2, 3, 0}), Color::yellow(), 0.02f);
    // The soft dot fades out towards its rim and leaves the backdrop outside it.
    Color rim = At(image, *cam, {2.42f, 3, 0});
    EXPECT_LT(rim.g, 0.9f);
    EXPECT_GT(rim.g, kDarkBackdrop.g + 0.02f);
    EXPECT_NEAR(rim.a, 1.0f, 0.01f) << "soft edges keep the frame's alpha";
    test::ExpectColorNear(At(image, *cam, {2.6f, 3, 0}), kDarkBackdrop, 0.01f);
    test::ExpectColorNear(At(image, *cam, {0, 0, 0}), kDarkBackdrop, 0.01f);
    // The star sprite: gold in the middle, backdrop between its points.
    Color star = At(image, *cam, {-2, -2, 0});
    EXPECT_GT(star.r, 0.8f);
    EXPECT_GT(star.g, 0.5f);
    EXPECT_LT(star.b, 0.5f);
    test::ExpectColorNear(At(image, *cam, {-2.9f, -2.9f, 0}), kDarkBackdrop, 0.01f);
    test::ExpectColorNear(At(image, *cam, {0, 3, 0}), Color::red(), 0.01f);
    EXPECT_EQ(hidden->particleCount(), 10);

    // A layer the camera skips hides the particles; once cleared there is nothing to draw.
    bright->gameObject()->SetLayer(LayerMask::NameToLayer("UI"));
    cam->cullingMask = ~LayerMask::GetMask({"UI"});
    test::ExpectColorNear(At(Frame(), *cam, {2, 3, 0}), kDarkBackdrop, 0.01f);
    cam->cullingMask = 0xFFFFFFFFu;
    test::ExpectColorNear(At(Frame(), *cam, {2, 3, 0}), Color::yellow(), 0.02f);
    bright->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    test::ExpectColorNear(At(Frame(), *cam, {2, 3, 0}), kDarkBackdrop, 0.01f);
}

TEST_F(ParticleRenderTest, ParticlesUnderCanvasesDrawOverTheirCanvas) {
    Camera* cam = MakeCamera();
    // A camera canvas filled blue, with a burst 100 canvas units right of its centre.
    GameObject* panelGo = GameObject::Create("Panel");
    auto* panel = panelGo->AddComponent<Canvas>();
    panel->renderMode = RenderMode::ScreenSpaceCamera;
    panel->worldCamera = cam;
    panel->planeDistance = 5;
    GameObject* fillGo = GameObject::Create("Fill", panelGo->transform());
    auto* rt = fillGo->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    fillGo->AddComponent<Image>()->color = Color::blue();
    MakeBurst("Sparks", {100, 0, 0}, Color::yellow(), 40.0f, 5, panelGo->transform());
    // An overlay canvas (units are pixels) with a green burst 150 px below the screen centre.
    GameObject* hudGo = GameObject::Create("Hud");
    hudGo->AddComponent<Canvas>()->sortingOrder = 1;
    MakeBurst("Coins", {0, -150, 0}, Color::green(), 30.0f, 5, hudGo->transform());

    Frames(1);
    Texture2D image = Frame();
    WritePng(image, "canvas_particles");
    test::ExpectColorNear(image.GetPixel(270 + 100, 480), Color::yellow(), 0.02f);
    test::ExpectColorNear(image.GetPixel(270 - 100, 480), Color::blue(), 0.01f);
    test::ExpectColorNear(image.GetPixel(270, 480 - 150), Color::green(), 0.02f);
    test::ExpectColorNear(image.GetPixel(270 + 40, 480 - 150), Color::blue(), 0.01f);
}
