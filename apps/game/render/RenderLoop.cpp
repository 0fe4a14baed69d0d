/*
 * Owns the output side of a run: it picks a renderer, draws each frame, and saves screenshots.
 * Start tries the window, then an off-screen context, then the null renderer, registers the winner
 * as the graphics device and installs two frame hooks. In each frame AfterLateUpdate draws and
 * presents, then EndOfFrame handles window events, due screenshots and the wait for the next
 * frame. Whether window_ and gles_ are set steers most branches: no gles_ means no pixels to read,
 * and no window_ means no events and no pacing.
 */
#include "game/render/RenderLoop.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "game/LaunchOptions.h"
#include "platform/backend/EglContext.h"
#include "platform/backend/GlesRenderer.h"
#include "platform/backend/NullRenderer.h"
#include "platform/backend/SdlWindow.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/log/Debug.h"
#include "platform/render/Graphics.h"
#include "platform/render/ImageConversion.h"
#include "platform/storage/File.h"
#include "platform/storage/Storage.h"
#include "platform/time/Time.h"

namespace th::app {

namespace {

// Taken from the steady clock, since the pacer compares times between frames and a change of the
// system time must not disturb it.
double NowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::unique_ptr<RenderLoop> RenderLoop::Start(const LaunchOptions& options, std::string& failure) {
    // The constructor is private, which make_unique cannot reach. If Start returns early, the
    // destructor runs on this half-built object, so each member has to be valid in its default
    // state.
    std::unique_ptr<RenderLoop> loop(new RenderLoop());
    loop->screenshotDir_ = options.screenshotDir;
    std::string error;
    if (!options.headless) {
        loop->window_ = SdlWindow::Create(SdlWindow::Options{}, error);
        if (loop->window_) {
            loop->gles_ = GlesRenderer::Create(error);
            if (loop->gles_) {
                loop->mode_ = Mode::Window;
            } else {
                error = "window renderer failed: " + error;
                // Dropping the window lets the check below treat a failed renderer just like a
                // window that did not open.
                loop->window_.reset();
            }
        }
        if (!loop->window_) {
            // A player who asked for a window and sees none must learn why, not watch nothing happen.
            if (!options.offscreenFallback) {
                failure = "cannot open a window: " + error + " (--headless runs without one)";
                return nullptr;
            }
            Debug::LogWarning("RenderLoop: no window (" + error + "), drawing off-screen as asked");
        }
    }
    if (loop->mode_ != Mode::Window) {
        loop->egl_ = EglContext::Create(error);
        // The renderer is only tried once a context exists; if either step fails, gles_ stays null
        // and error holds the reason.
        if (loop->egl_) loop->gles_ = GlesRenderer::Create(error);
        if (loop->gles_) {
            loop->mode_ = Mode::Offscreen;
        } else {
            Debug::LogWarning("RenderLoop: no off-screen rendering (" + error + "), using the null renderer");
            loop->gles_.reset();
            loop->egl_.reset();
            loop->null_ = std::make_unique<NullRenderer>();
            loop->mode_ = Mode::Null;
        }
    }
    if (loop->gles_) {
        Graphics::SetDevice(loop->gles_.get());
    } else {
        Graphics::SetDevice(loop->null_.get());
    }
    // Indexed by Mode, so the order must match the enum.
    static const char* kNames[] = {"window", "off-screen EGL", "null"};
    Debug::Log(std::string("RenderLoop: drawing through the ") + kNames[static_cast<int>(loop->mode_)] +
               " renderer" + (loop->egl_ ? " (" + loop->egl_->rendererName() + ")" : ""));
    if (loop->window_) {
        loop->pacer_.TrustSwap(loop->window_->vsync());
        // The rate is worked out here only for the log; EndOfFrame asks again every frame, so a
        // changed refresh rate or target is picked up.
        const int rate = FramePacer::RateFor(loop->window_->refreshRate(), Application::targetFrameRate());
        Debug::Log("RenderLoop: frames at the display's pace, " + std::to_string(rate) + " a second" +
                   (loop->window_->vsync() ? " (the swap waits for the display)" : ""));
    }
    loop->InstallHooks();
    return loop;
}

RenderLoop::~RenderLoop() {
    // The hooks capture this and go first, so no frame can reach a loop being torn down. Ids are
    // still -1 if Start gave up before installing them.
    for (int id : hooks_)
        if (id >= 0) Engine::RemoveFrameHook(id);
    // The device was registered as a plain pointer to a renderer owned here, so it is cleared
    // before that renderer is destroyed.
    Graphics::SetDevice(nullptr);
    // The renderer's GL objects go before the context that owns them.
    gles_.reset();
    egl_.reset();
    window_.reset();
}

void RenderLoop::InstallHooks() {
    hooks_[0] = Engine::AddFrameHook(Engine::Phase::AfterLateUpdate, [this] { AfterLateUpdate(); });
    hooks_[1] = Engine::AddFrameHook(Engine::Phase::EndOfFrame, [this] { EndOfFrame(); });
}

void RenderLoop::AfterLateUpdate() {
    // Nothing is drawn here in this mode; WriteScreenshot renders the scene itself when a picture
    // is due.
    if (onlyForPictures_ && !window_) return;
    if (gles_) {
        gles_->RenderFrame();
        if (window_) {
            const Letterbox& frame = window_->frame();
            gles_->Present(window_->drawableWidth(), window_->drawableHeight(), frame.x, frame.y, frame.width,
                           frame.height);
            window_->SwapBuffers();
        } else {
            // Off-screen, one frame at a time: a queued frame holds megabytes of the rasterizer's
            // work (about 5 MB in the largest room) and nobody looks at it before the next.
            gles_->FinishFrame();
        }
    } else {
        null_->RenderFrame();
    }
}

void RenderLoop::EndOfFrame() {
    int64_t frame = Time::frameCount();
    // Periodic pictures are for runs without a window: frames 120, 240 and so on, with frame 0
    // left out although it divides evenly.
    if (!screenshotDir_.empty() && !window_ && frame > 0 && frame % kScreenshotEvery == 0)
        WriteScreenshot(NextScreenshotPath(screenshotDir_));
    if (!window_) return;
    // Events now take effect at the next frame's input step.
    if (!window_->PumpEvents()) Application::Quit();
    // A picture asked for in the window works without a screenshot folder too, by falling back to
    // the game's data folder.
    if (window_->TakeScreenshotRequest())
        WriteScreenshot(
            NextScreenshotPath(screenshotDir_.empty() ? Storage::persistentDataPath() : screenshotDir_));
    // The swap waits for the display when it can; otherwise the frames keep the display's rate here.
    const int rate = FramePacer::RateFor(window_->refreshRate(), Application::targetFrameRate());
    const double now = NowSeconds();
    // Called every frame so it can measure the gap since the last one; in the frame where it finds
    // the swap too quick it returns false, and the wait below takes over at once.
    if (pacer_.SwapPaces(now, rate)) return;
    const double wait = pacer_.WaitBefore(now, rate);
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

std::string RenderLoop::NextScreenshotPath(const std::string& dir) const {
    char name[64];
    // Frame 120 gives "/screenshot_000120.png"; the zero padding keeps the files in frame order
    // when sorted by name.
    std::snprintf(name, sizeof name, "/screenshot_%06lld.png", static_cast<long long>(Time::frameCount()));
    return dir + name;
}

bool RenderLoop::WriteScreenshot(const std::string& path) {
    if (!gles_) {
        Debug::LogWarning("RenderLoop: no screenshot with the null renderer (" + path + ")");
        return false;
    }
    // The regular draw was skipped in this mode, so the scene is drawn now, before its pixels are
    // read.
    if (onlyForPictures_ && !window_) gles_->RenderFrame();
    Texture2D image(Screen::width(), Screen::height());
    std::vector<uint8_t> rgba;
    if (!gles_->ReadPixels(nullptr, 0, 0, Screen::width(), Screen::height(), rgba)) {
        Debug::LogWarning("RenderLoop: nothing drawn yet for the screenshot " + path);
        return false;
    }
    // The screen is opaque; dropped alpha keeps viewers from showing holes.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    image.LoadRawData(std::move(rgba));
    std::error_code ec;
    // An error here is not checked on its own, since a folder that could not be made shows up as a
    // failed write below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::vector<uint8_t> png = ImageConversion::EncodeToPNG(image);
    if (!File::WriteAllBytes(path, png)) {
        Debug::LogError("RenderLoop: cannot write the screenshot " + path);
        return false;
    }
    // Counts only files that were really written; each failure above returns before this.
    ++written_;
    Debug::Log("Screenshot saved to " + path);
    return true;
}

void RenderLoop::Finish() {
    // With a window open there is no closing picture, even when a screenshot folder is set.
    if (!screenshotDir_.empty() && !window_) WriteScreenshot(NextScreenshotPath(screenshotDir_));
}

}  // namespace th::app
