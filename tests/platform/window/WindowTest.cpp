/*
 * Starts the render loop with a real window, runs a few frames of the demo scene, and follows the
 * picture out through a PNG and back into a texture. The loop must be started before the scene is
 * built and stay alive until the screenshot is written; resetting it ends the test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "game/LaunchOptions.h"
#include "game/render/DemoScene.h"
#include "game/render/RenderLoop.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/ImageConversion.h"
#include "platform/storage/File.h"
#include "support/EngineFixture.h"
#include "support/ImageChecks.h"

using namespace th;

namespace {

class WindowTest : public test::EngineFixture {};

}  // namespace

// Runs on the X server xvfb-run starts (see CMakeLists.txt): the launcher's window path end to end.
TEST_F(WindowTest, OpensOnTheXServerDrawsFramesReadsOneBackAndCloses) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X server: ctest runs this under xvfb-run";
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("SDL_VIDEODRIVER");
    app::LaunchOptions options;  // a window, and no off-screen fallback
    std::string failure;
    auto loop = app::RenderLoop::Start(options, failure);
    ASSERT_TRUE(loop) << failure;
    ASSERT_EQ(loop->mode(), app::RenderLoop::Mode::Window);
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);

    app::DemoScene::Build();
    // Run returns the number of frames it ran, so less than 5 would mean the loop ended early.
    EXPECT_EQ(Engine::Run(5), 5) << "the window stayed open";
    // The process id keeps test processes running at the same time from sharing one file.
    std::filesystem::path shot =
        std::filesystem::temp_directory_path() / ("th_window_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(loop->WriteScreenshot(shot.string()));
    auto bytes = File::ReadAllBytes(shot.string());
    // Removed before the checks below, so a failed assertion does not leave the picture behind.
    std::filesystem::remove(shot);
    ASSERT_TRUE(bytes.has_value());
    // The 1 x 1 size is only a start; loading replaces it with the picture's own size.
    Texture2D frame(1, 1);
    ASSERT_TRUE(ImageConversion::LoadImage(frame, *bytes));
    EXPECT_EQ(frame.width(), 540);
    EXPECT_EQ(frame.height(), 960);
    EXPECT_GT(test::DistinctColours(frame), 32u) << "the room is drawn, not the clear colour alone";
    loop.reset();  // closes the window
}
