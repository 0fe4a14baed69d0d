#include "GlFixture.h"
#include "platform/backend/GlTarget.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderTexture.h"

using namespace th;

namespace {

class RenderTargetTest : public test::GlFixture {
protected:
    static void MakeBox(Vector3 at, float size, Color color) {
        GameObject* box = GameObject::Create("Box");
        box->transform()->SetPosition(at);
        PrimitiveParams p;
        p.size = {size, size, size};
        box->AddComponent<MeshFilter>()->sharedMesh = PrimitiveMesh::Cached(p);
        auto material = std::make_shared<Material>("Unlit");
        material->color = color;
        box->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    }
    // The pixel at the middle of a target, read back.
    static Color Middle(const RenderTexture& rt) {
        std::shared_ptr<Texture2D> image = rt.ToTexture2D();
        return image->GetPixel(rt.width() / 2, rt.height() / 2);
    }
};

}  // namespace

// A copy needs no samples of its own nor depth: only what it asks for is made (the driver would
// otherwise round one sample up to four, megabytes for a photograph's copy).
TEST_F(RenderTargetTest, TargetsHoldTheSamplesAndDepthAskedFor) {
    struct Case {
        int samples;
        bool depth;
        GLint expectSamples;
        GLint expectDepthBits;
    };
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    for (const Case& c : {Case{4, true, std::min(4, maxSamples), 24}, Case{1, true, 0, 24},
                          Case{1, false, 0, 0}, Case{4, false, std::min(4, maxSamples), 0}}) {
        SCOPED_TRACE(std::to_string(c.samples) + (c.depth ? " with depth" : " without depth"));
        GlTarget target;
        ASSERT_TRUE(target.Ensure(64, 32, c.samples, c.depth));
        target.BindForDrawing();
        GLint samples = -1, depthBits = -1, stencilBits = -1;
        glGetIntegerv(GL_SAMPLES, &samples);
        glGetIntegerv(GL_DEPTH_BITS, &depthBits);
        glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
        EXPECT_EQ(samples, c.expectSamples == 1 ? 0 : c.expectSamples);
        EXPECT_EQ(depthBits, c.expectDepthBits);
        EXPECT_EQ(stencilBits, c.depth ? 8 : 0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

TEST_F(RenderTargetTest, OneSampleTargetsDrawWithDepthAndReleasedTargetsAreMadeAgain) {
    Camera* cam = MakeHeadOnCamera(Color::black());
    auto target = std::make_shared<RenderTexture>(96, 64);
    target->antiAliasing = 1;
    cam->targetTexture = target;
    MakeBox({0, 0, 0}, 2.0f, Color::red());    // nearer the camera (at z = -10)
    MakeBox({0, 0, 3}, 4.0f, Color::green());  // behind, larger
    renderer()->RenderCamera(*cam);
    test::ExpectColorNear(Middle(*target), Color::red(), 0.02f);  // the depth test kept the near box

    // A copy into a temporary (one sample, no depth) keeps the picture.
    auto copy = RenderTexture::GetTemporary(96, 64);
    EXPECT_EQ(copy->antiAliasing, 1);
    Graphics::Blit(target.get(), copy.get());
    test::ExpectColorNear(Middle(*copy), Color::red(), 0.02f);
    RenderTexture::ReleaseTemporary(copy);

    target->Release();
    std::vector<uint8_t> rgba;
    EXPECT_FALSE(renderer()->ReadPixels(target.get(), 0, 0, 1, 1, rgba));  // nothing drawn since
    renderer()->RenderCamera(*cam);
    test::ExpectColorNear(Middle(*target), Color::red(), 0.02f);
}
