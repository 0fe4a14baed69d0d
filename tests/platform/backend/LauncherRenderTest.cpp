#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "GlFixture.h"
#include "game/LaunchOptions.h"
#include "game/render/DemoScene.h"
#include "game/render/RenderLoop.h"
#include "platform/backend/SdlWindow.h"
#include "platform/core/Engine.h"
#include "platform/render/ImageConversion.h"
#include "platform/storage/File.h"

using namespace th;

namespace {

class LauncherRenderTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        dir_ = std::filesystem::temp_directory_path() / ("th_shots_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        EngineFixture::TearDown();
    }
    std::filesystem::path dir_;
};

}  // namespace

TEST_F(LauncherRenderTest, HeadlessRunWritesScreenshotsOfTheDemoRoom) {
    app::LaunchOptions options;
    options.headless = true;
    options.screenshotDir = dir_.string();
    auto loop = app::RenderLoop::Start(options);
    if (loop->mode() != app::RenderLoop::Mode::Offscreen) GTEST_SKIP() << "no EGL off-screen rendering here";
    app::DemoScene::Build();
    Engine::Run(app::RenderLoop::kScreenshotEvery + 5);
    loop->Finish();
    EXPECT_EQ(loop->screenshotsWritten(), 2);
    auto bytes = File::ReadAllBytes(dir_ / "screenshot_000125.png");
    ASSERT_TRUE(bytes.has_value());
    Texture2D shot(1, 1);
    ASSERT_TRUE(ImageConversion::LoadImage(shot, *bytes));
    EXPECT_EQ(shot.width(), 540);
    EXPECT_EQ(shot.height(), 960);
    test::ExpectNotBlank(shot, 64);
    EXPECT_TRUE(File::Exists(dir_ / "screenshot_000120.png"));
}

TEST_F(LauncherRenderTest, WindowOpensOnSdlsOffscreenDriverAndSizesTheScreen) {
    // SDL's own off-screen video driver stands in for a display.
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    std::string saved = previous ? previous : "";
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    auto window = SdlWindow::Create({}, error);
    if (previous) {
        ::setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    } else {
        ::unsetenv("SDL_VIDEODRIVER");
    }
    if (!window) GTEST_SKIP() << "no SDL window: " << error;
    EXPECT_EQ(window->drawableWidth(), 540);
    EXPECT_EQ(window->drawableHeight(), 960);
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    EXPECT_TRUE(window->PumpEvents());
    EXPECT_FALSE(window->TakeScreenshotRequest());
}
