/*
 * Keeps one EGL context and one GLES renderer for the whole test binary and lends them to each
 * test as the graphics device. SetUpTestSuite makes them once or stores the reason it could not;
 * SetUp then skips with that reason or makes the context current, sets a 540x960 screen and
 * installs the renderer. Tests draw through Frame, pick pixels with At and judge them with the
 * Expect helpers.
 */
#include "GlFixture.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageConversion.h"

namespace th::test {

std::unique_ptr<EglContext>& GlFixture::Context() {
    static std::unique_ptr<EglContext> context;
    return context;
}
// First called after Context(), so at exit, when statics go in reverse order, the renderer is
// destroyed while its context still exists.
std::unique_ptr<GlesRenderer>& GlFixture::Renderer() {
    static std::unique_ptr<GlesRenderer> r;
    return r;
}
std::string& GlFixture::Why() {
    static std::string why;
    return why;
}
GlesRenderer* GlFixture::renderer() {
    return Renderer().get();
}

void GlFixture::SetUpTestSuite() {
    if (Context() || !Why().empty()) return;
    std::string error;
    Context() = EglContext::Create(error);
    if (!Context()) {
        Why() = "no EGL off-screen context: " + error;
        std::fprintf(stderr, "render tests skipped: %s\n", Why().c_str());
        return;
    }
    Renderer() = GlesRenderer::Create(error);
    // A missing context merely skips tests, but a context without a renderer counts as a failure.
    // It is reported once: later suites return early because the context exists, and their tests
    // skip with the stored reason.
    if (!Renderer()) {
        Why() = "GLES renderer failed: " + error;
        ADD_FAILURE() << Why();
    }
}

void GlFixture::SetUp() {
    EngineFixture::SetUp();
    if (!Renderer()) GTEST_SKIP() << Why();
    // Other tests may have made their own contexts current (windows, launcher runs).
    ASSERT_TRUE(Context()->MakeCurrent());
    Screen::SetResolution(540, 960);
    Graphics::SetDevice(Renderer().get());
}

void GlFixture::TearDown() {
    // This runs after a skipped SetUp too, so it must not rely on a device having been installed.
    Graphics::SetDevice(nullptr);
    EngineFixture::TearDown();
}

Texture2D GlFixture::Frame() {
    Renderer()->RenderFrame();
    Texture2D image(Screen::width(), Screen::height());
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(Renderer()->ReadPixels(nullptr, 0, 0, Screen::width(), Screen::height(), rgba));
    image.LoadRawData(std::move(rgba));
    return image;
}

Color GlFixture::At(const Texture2D& image, const Camera& camera, Vector3 world) {
    Vector3 s = camera.WorldToScreenPoint(world);
    // Floor keeps points just off the left or bottom edge outside the image: -0.5 becomes -1,
    // where a plain cast would give 0.
    return image.GetPixel(static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y)));
}

void GlFixture::WritePng(const Texture2D& image, const std::string& name) {
    // Pictures of every render test land in the temp folder for a look by eye.
    std::vector<uint8_t> png = ImageConversion::EncodeToPNG(image);
    std::ofstream(std::string("/tmp/th_render_") + name + ".png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

void ExpectNotBlank(const Texture2D& image, size_t minColours) {
    std::set<uint32_t> colours;
    const auto& px = image.rawData();
    size_t bright = 0;
    // Looks at one pixel in seven, four bytes each. A 540x960 frame has 518400 pixels, so about
    // 74000 are sampled, and more than 18514 of them (a quarter) must have channels adding up to
    // over 60.
    for (size_t i = 0; i + 3 < px.size(); i += 4 * 7) {
        colours.insert(static_cast<uint32_t>(px[i]) << 16 | static_cast<uint32_t>(px[i + 1]) << 8 |
                       px[i + 2]);
        if (px[i] + px[i + 1] + px[i + 2] > 60) ++bright;
    }
    EXPECT_GE(colours.size(), minColours) << "the frame is (nearly) one flat colour";
    EXPECT_GT(bright, px.size() / 4 / 7 / 4) << "the frame is (nearly) black";
}

void ExpectColorNear(Color actual, Color expected, float tolerance) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << "red";
    EXPECT_NEAR(actual.g, expected.g, tolerance) << "green";
    EXPECT_NEAR(actual.b, expected.b, tolerance) << "blue";
}

Camera* GlFixture::MakeHeadOnCamera(Color backdrop) {
    GameObject* go = GameObject::Create("Camera");
    go->transform()->SetPosition({0, 0, -10});
    // With 10 world units over a 960-pixel-high screen, one unit covers 96 pixels.
    Camera* cam = go->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = backdrop;
    return cam;
}

}  // namespace th::test
