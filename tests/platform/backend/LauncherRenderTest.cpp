/*
 * Runs the launcher's render loop as launch options would and checks what it leaves behind:
 * screenshot files from a headless run, or a readable reason when no window can be opened. These
 * tests build on EngineFixture and not GlFixture, because RenderLoop::Start has to set up its own
 * rendering. Screenshots go to a temp folder that is removed before and after each test.
 */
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
        // The process id keeps test binaries running at the same time out of each other's folder.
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
    std::string failure;
    auto loop = app::RenderLoop::Start(options, failure);
    ASSERT_TRUE(loop) << failure;
    if (loop->mode() != app::RenderLoop::Mode::Offscreen) GTEST_SKIP() << "no EGL off-screen rendering here";
    app::DemoScene::Build();
    // The run ends five frames past a screenshot interval, so two files are due: frame 120 from
    // the interval and frame 125, the last one, which must be there once Finish has returned.
    Engine::Run(app::RenderLoop::kScreenshotEvery + 5);
    loop->Finish();
    EXPECT_EQ(loop->screenshotsWritten(), 2);
    auto bytes = File::ReadAllBytes(dir_ / "screenshot_000125.png");
    ASSERT_TRUE(bytes.has_value());
    // The 1x1 size is a placeholder; the checks below expect loading to give the texture the
    // picture's own size.
    Texture2D shot(1, 1);
    ASSERT_TRUE(ImageConversion::LoadImage(shot, *bytes));
    EXPECT_EQ(shot.width(), 540);
    EXPECT_EQ(shot.height(), 960);
    test::ExpectNotBlank(shot, 64);
    EXPECT_TRUE(File::Exists(dir_ / "screenshot_000120.png"));
}

// SDL's own "offscreen" and "dummy" video drivers (what it settles for with no display) show nothing,
// so they count as no window: the launcher stops with the reason, or draws off-screen when asked to.
TEST_F(LauncherRenderTest, VirtualVideoDriversCountAsNoWindow) {
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    // Copied because the setenv calls below may invalidate the pointer getenv returned; after
    // that, previous only tells whether the variable was set.
    std::string saved = previous ? previous : "";
    for (const char* driver : {"offscreen", "dummy"}) {
        SCOPED_TRACE(driver);
        ::setenv("SDL_VIDEODRIVER", driver, 1);
        std::string error;
        EXPECT_FALSE(SdlWindow::Create({}, error));
        EXPECT_NE(error.find(std::string("\"") + driver + "\""), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";

        app::LaunchOptions options;
        std::string failure;
        EXPECT_FALSE(app::RenderLoop::Start(options, failure));
        EXPECT_NE(failure.find("cannot open a window"), std::string::npos) << failure;
        EXPECT_NE(failure.find(driver), std::string::npos) << failure;

        options.offscreenFallback = true;
        auto loop = app::RenderLoop::Start(options, failure);
        ASSERT_TRUE(loop);
        // Which mode it falls back to depends on the machine's EGL support, so the test just rules
        // out a window.
        EXPECT_NE(loop->mode(), app::RenderLoop::Mode::Window);
    }
    EXPECT_TRUE(SdlWindow::IsVirtualVideoDriver(nullptr));
    EXPECT_FALSE(SdlWindow::IsVirtualVideoDriver("x11"));
    // A variable that was unset is removed again, not left as an empty string.
    if (previous) {
        ::setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    } else {
        ::unsetenv("SDL_VIDEODRIVER");
    }
}
