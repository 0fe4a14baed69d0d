#include "game/GameApp.h"

#include <cstdlib>
#include <optional>

#include "game/QuitSignals.h"
#include "game/ScriptPlayer.h"
#include "game/render/DemoScene.h"
#include "game/render/RenderLoop.h"

#include "autoplay/AutoplayTour.h"
#include "content/HotUpdatePanel.h"
#include "devlink/DevLinkHost.h"
#include "flow/GameManager.h"
#include "flow/GameScenes.h"
#include "flow/SkipSplashScreen.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/log/Debug.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Storage.h"

namespace th::app {

namespace {

bool PrepareDataFolder(const LaunchOptions& options) {
    if (!options.dataDir.empty() && !Storage::SetPersistentDataPath(options.dataDir)) {
        Debug::LogError("cannot use data folder '" + options.dataDir + "'");
        return false;
    }
    // A folder that takes no files (read-only, full, not ours) costs the saves, not the game: said
    // once here, and every write into it is then refused quietly.
    const std::string dataPath = Storage::persistentDataPath();
    if (std::optional<std::string> cause = Storage::CheckPersistentDataWritable()) {
        Debug::LogError("data folder '" + dataPath + "' cannot be written (" + *cause +
                        "); playing on without saving");
        return true;
    }
    std::string logPath = dataPath + "/Player.log";
    if (!Debug::SetLogFile(logPath)) Debug::LogWarning("cannot open the log file '" + logPath + "'");
    return true;
}

// The assets folder: --assets-dir, else $TH_ASSETS_DIR, else wherever Storage finds one. Without
// one the game has no rooms to show, so it stops with the places it looked at.
bool ChooseAssetsFolder(const LaunchOptions& options) {
    std::string given = options.assetsDir;
    std::string from = "--assets-dir";
    if (given.empty()) {
        const char* env = std::getenv("TH_ASSETS_DIR");
        given = env ? env : "";
        from = "TH_ASSETS_DIR";
    }
    if (!given.empty()) {
        if (!Storage::HoldsAssets(given)) {
            Debug::LogError(from + " '" + given +
                            "' is not an assets folder (it holds no Resources/ folder)");
            return false;
        }
        Storage::SetAssetsRoot(given);
        return true;
    }
    Storage::AssetsLookup lookup = Storage::LocateAssets();
    if (!lookup.found) {
        Debug::LogError("no assets folder found (tried " + lookup.TriedList() +
                        "); give one with --assets-dir DIR or TH_ASSETS_DIR");
        return false;
    }
    Storage::SetAssetsRoot(*lookup.found);
    Debug::Log("Assets from " + *lookup.found);
    return true;
}

}  // namespace

int RunGame(const LaunchOptions& options) {
    Engine::Reset();
    if (!PrepareDataFolder(options)) return 1;
    if (!ChooseAssetsFolder(options)) return 1;
    Debug::Log("Tidy Haven starting (" + std::string(options.headless ? "headless" : "window") + ")");
    std::unique_ptr<ScriptPlayer> script;
    if (!options.scriptFile.empty()) {
        std::string error;
        script = ScriptPlayer::Load(options.scriptFile, error);
        if (!script) {
            Debug::LogError("--script: " + error);
            Debug::SetLogFile("");
            return 2;
        }
    }
    GameManager::launchLevel = options.level;
    // Autoplay boots straight into the first room, as --level does, past the home's first-visit talk.
    if (options.autoplay && options.level == 0) GameManager::launchLevel = 1;
    Application::SetTargetFrameRate(60);
    // Before the window opens, so Ctrl+C and SIGTERM take the same quit path with or without one.
    QuitSignals quitSignals;
    // Autoplay pictures only its rooms (no timed screenshots); headless, on a phone of the canvas's
    // reference size, so the pictures of its rooms are sharp.
    LaunchOptions renderOptions = options;
    if (options.autoplay) {
        renderOptions.screenshotDir.clear();
        if (options.headless) Screen::SetResolution(1080, 1920);
    }
    if (options.headless && options.screenWidth > 0)
        Screen::SetResolution(options.screenWidth, options.screenHeight);
    std::string renderFailure;
    auto render = RenderLoop::Start(renderOptions, renderFailure);
    if (!render) {
        Debug::LogError(renderFailure);
        Debug::SetLogFile("");
        return 1;
    }
    if (script) {
        RenderLoop* loop = render.get();
        const std::string shots =
            options.screenshotDir.empty() ? Storage::persistentDataPath() : options.screenshotDir;
        script->Install([loop, shots](const std::string& name) {
            loop->WriteScreenshot(shots + "/" + (name.empty() ? "script" : name) + ".png");
        });
    }
    // Sound goes to the device only when someone is there to hear it; headless runs record what played.
    if (!options.headless) AudioSystem::UseSdlBackend();
    if (options.devlink) {
        GameObject* link = GameObject::Create("DevLink");
        link->AddComponent<DevLinkHost>();
        SceneManager::DontDestroyOnLoad(link);
    }
    SkipSplashScreen::Skip();
    // The game's scenes when they ship; the demo room otherwise.
    GameScenes::Install();
    if (GameScenes::Available()) {
        SceneManager::LoadScene(0);
        // A content update found at start shows its screen over the game.
        HotUpdatePanel::WatchStartUp();
    } else {
        DemoScene::Build();
    }
    int64_t frames = 0;
    bool played = true;
    if (options.autoplay) {
        RenderLoop* loop = render.get();
        // Headless, only the rooms' pictures are looked at.
        if (options.headless) loop->DrawOnlyForPictures();
        const std::string shots = options.screenshotDir.empty() ? Storage::persistentDataPath() + "/autoplay"
                                                                : options.screenshotDir;
        AutoplayTour tour(shots, [loop](const std::string& path) { return loop->WriteScreenshot(path); });
        tour.onlyLevel = options.level;  // --level N: that room alone
        for (const RoomReport& room : tour.PlayAll())
            played = played && room.finished;
        frames = tour.frames();
    } else {
        frames = Engine::Run(options.frames);
    }
    script.reset();
    render->Finish();
    Engine::Shutdown();
    PlayerPrefs::Save();
    Debug::Log("Tidy Haven stopped after " + std::to_string(frames) + " frames");
    Debug::SetLogFile("");
    return played ? 0 : 3;
}

}  // namespace th::app
