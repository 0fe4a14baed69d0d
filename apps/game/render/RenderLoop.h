#pragma once

#include <memory>
#include <string>

#include "game/render/FramePacer.h"

namespace th {
class EglContext;
class GlesRenderer;
class NullRenderer;
class RenderDevice;
class SdlWindow;
}  // namespace th

namespace th::app {

struct LaunchOptions;

// Puts pictures on screen for the launcher: a window unless --headless was asked for (when none can
// open, Start fails, or with --offscreen-fallback goes on off-screen), else off-screen through EGL,
// else the null renderer. Draws once per frame after LateUpdate, presents to the window, writes
// screenshots (F12 in the window; with --screenshot-dir every `kScreenshotEvery` frames and once at
// the end).
class RenderLoop {
public:
    enum class Mode { Window, Offscreen, Null };
    static constexpr int kScreenshotEvery = 120;

    // Null, with `failure` set to a one-line reason, when a window was asked for and cannot open
    // (neither --headless nor --offscreen-fallback given).
    static std::unique_ptr<RenderLoop> Start(const LaunchOptions& options, std::string& failure);
    ~RenderLoop();
    RenderLoop(const RenderLoop&) = delete;
    RenderLoop& operator=(const RenderLoop&) = delete;

    Mode mode() const { return mode_; }
    // Writes the last frame drawn as a PNG; false (logged) when that fails or nothing draws pixels.
    bool WriteScreenshot(const std::string& path);
    // Called when the main loop has ended: the closing screenshot.
    void Finish();
    // Off-screen, draws no frame but the ones pictured (WriteScreenshot draws the scene as it stands):
    // a run that only takes pictures, such as the headless autoplay, spends no time on the others.
    void DrawOnlyForPictures() { onlyForPictures_ = true; }
    int screenshotsWritten() const { return written_; }

private:
    RenderLoop() = default;
    void InstallHooks();
    void AfterLateUpdate();
    void EndOfFrame();
    std::string NextScreenshotPath(const std::string& dir) const;

    Mode mode_ = Mode::Null;
    std::string screenshotDir_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<EglContext> egl_;
    std::unique_ptr<GlesRenderer> gles_;
    std::unique_ptr<NullRenderer> null_;
    int hooks_[2] = {-1, -1};
    int written_ = 0;
    FramePacer pacer_;
    bool onlyForPictures_ = false;
};

}  // namespace th::app
