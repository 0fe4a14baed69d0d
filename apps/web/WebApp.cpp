/*
 * Brings the game up in the page through a chain of callbacks: Start mounts the data folder, the
 * mount's callback starts the decoding of the sounds, and the callback of that runs Boot. Boot
 * makes the canvas and the renderer, sets up the engine and registers AnimationFrame as the main
 * loop; without a renderer or the scenes it tells the page and registers no loop. AnimationFrame
 * updates the canvas and then steps the engine, which calls Draw through a frame hook. These
 * functions share one Running object.
 */
#include "WebApp.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "content/HotUpdatePanel.h"
#include "flow/GameManager.h"
#include "flow/GameScenes.h"
#include "flow/LevelManager.h"
#include "flow/SkipSplashScreen.h"
#include "level/play/CurrentLevelManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/BrowserAudio.h"
#include "platform/backend/GlesRenderer.h"
#include "platform/backend/web/WebCanvas.h"
#include "platform/backend/web/WebFileSystem.h"
#include "platform/backend_audio/OpenAlAudioBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/log/Debug.h"
#include "platform/render/Graphics.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Storage.h"
#include "platform/time/Clock.h"
#include "ui/UIManager.h"

namespace th::web {

namespace {

constexpr const char* kDataFolder = "/persistent";
constexpr const char* kAssetsFolder = "/assets";
constexpr const char* kContentFolder = "/content";
// The MP3 folders the page decodes before the game starts.
constexpr const char* kAudioFolders = "/assets/StreamingAssets/Audio:/assets/audio";

// Members are destroyed in reverse order, so the renderer goes before the canvas it was made
// after.
struct Running {
    std::unique_ptr<WebCanvas> canvas;
    std::unique_ptr<GlesRenderer> renderer;
    bool draw = true;
    bool readyTold = false;
};

Running& App() {
    static Running running;
    return running;
}

// Carries the level from Start to Boot, which runs later from a callback and takes no arguments.
int g_level = 0;

EM_JS(void, th_page_status, (const char* text), {
    if (Module.thStatus) Module.thStatus(UTF8ToString(text));
});

EM_JS(void, th_page_ready, (), {
    if (Module.thReady) Module.thReady();
});

EM_JS(void, th_page_failed, (const char* text), {
    if (Module.thFailed) Module.thFailed(UTF8ToString(text));
});

// Runs inside Engine::Step as the hook Boot installs. With the draw flag cleared by StepUndrawn
// the step does everything but this.
void Draw() {
    Running& app = App();
    if (!app.draw || !app.renderer) return;
    app.renderer->RenderFrame();
    const Letterbox& frame = app.canvas->frame();
    app.renderer->Present(app.canvas->drawableWidth(), app.canvas->drawableHeight(), frame.x, frame.y,
                          frame.width, frame.height);
}

void AnimationFrame() {
    Running& app = App();
    app.canvas->Update();
    Engine::Step();
    // Asked after the step, so the answer is about the frame just made; readyTold keeps the page
    // from being told twice.
    if (!app.readyTold && WebApp::Interactive()) {
        // This frame showed the home (or the room) with nothing loading over it.
        app.readyTold = true;
        th_page_ready();
    }
    if (Application::quitRequested()) {
        emscripten_cancel_main_loop();
        Engine::Shutdown();
        PlayerPrefs::Save();
        Debug::Log("Tidy Haven stopped");
    }
}

void Boot() {
    th_page_status("Starting the game…");
    Running& app = App();
    std::string error;
    app.canvas = WebCanvas::Create("#canvas", error);
    // Skipped when the canvas failed, so error still holds the canvas's reason and the one check
    // below covers both failures.
    if (app.canvas) app.renderer = GlesRenderer::Create(error);
    if (!app.renderer) {
        Debug::LogError("cannot draw in this browser: " + error);
        th_page_failed(("This browser cannot show the game: " + error).c_str());
        return;
    }
    Graphics::SetDevice(app.renderer.get());
    Engine::AddFrameHook(Engine::Phase::AfterLateUpdate, Draw, true);
    AudioSystem::UseBackend(std::make_unique<OpenAlAudioBackend>());
    GameManager::launchLevel = g_level;
    Application::SetTargetFrameRate(60);
    // Game time follows the page's clock: a slow machine draws fewer frames, not a slower game.
    Engine::SetClock(std::make_unique<RealClock>());
    SkipSplashScreen::Skip();
    GameScenes::Install();
    if (!GameScenes::Available()) {
        th_page_failed("The game's scenes are missing from this build.");
        return;
    }
    SceneManager::LoadScene(0);
    HotUpdatePanel::WatchStartUp();
    // Frames follow the page's animation frames (the display's rate, paused in hidden tabs).
    emscripten_set_main_loop(AnimationFrame, 0, false);
}

}  // namespace

void WebApp::Start(int level) {
    g_level = level;
    Engine::Reset();
    Storage::SetAssetsRoot(kAssetsFolder);
    setenv("TH_CONTENT_DIR", kContentFolder, 1);
    Debug::Log("Tidy Haven starting (browser)");
    th_page_status("Reading your saves…");
    WebFileSystem::Mount(kDataFolder, [](bool) {
        // A refused folder is only logged; the start goes on to the sounds and the boot.
        if (!Storage::SetPersistentDataPath(kDataFolder))
            Debug::LogError("cannot use the data folder in the page");
        th_page_status("Preparing the sounds…");
        // Boot runs whatever the counts are. With 12 decoded and 1 failed the log says "12 sounds
        // decoded, 1 could not be"; with none failed the second part is left out.
        BrowserAudio::DecodeShippedMp3s(kAudioFolders, [](int decoded, int failed) {
            Debug::Log("BrowserAudio: " + std::to_string(decoded) + " sounds decoded" +
                       (failed ? ", " + std::to_string(failed) + " could not be" : std::string()));
            Boot();
        });
    });
}

bool WebApp::Interactive() {
    UIManager* ui = UIManager::Instance.get();
    // Without a UIManager this is false, so a missing UI does not count as loading.
    bool loading = ui && ui->IsLoading();
    return GameManager::Instance && !loading &&
           (LevelManager::Instance().Home || CurrentLevelManager::Instance);
}

// Passes a fixed 1/60 s instead of leaving the time to the clock, so 60 calls make one second of
// game time however fast they run. Drawing is switched back on for the next animation frame.
void WebApp::StepUndrawn() {
    Running& app = App();
    app.draw = false;
    Engine::Step(1.0 / 60.0);
    app.draw = true;
}

}  // namespace th::web
