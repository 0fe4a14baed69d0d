// The game loop's budgets, measured on the shipped content (each goal is in the benchmark's label):
//   boot to an interactive home, ad window 0     <= 250 ms
//   home -> room switch                          <= 80 ms
//   a room frame drawn off-screen at 540x960     <= 8 ms (shaders compiled before the timed loop)
//   peak memory of the game in its largest room  <= 150 MB (peakMB: all of the process; privateMB:
//                                                   without the code of the libraries it maps)
//   one write of a room's save                   <= 2 ms
// Boot and switch run unpaced; "frames" says how many frames they took, which a window paced at the
// display's 60 Hz adds as frames / 60 s.
// Where the largest room's memory goes with Mesa's software renderer (heaptrack, /proc/PID/smaps), about
// 144 MB in all: some 80 MB is the renderer's own code and relocated data (libLLVM, swrast) and our
// binary, mapped into the process; the heap holds about 59 MB, most of it the renderer's: the 4x
// multisampled 540x960 screen 18.8 MB, the shader compiler 9.5 MB, one frame's binned triangles 7.5 MB,
// the context 3.3 MB, its copies of our meshes and textures 4.6 MB; the game's own is about 12 MB
// (icons painted on first use and let go after upload, 512-pixel one-channel glyph pages, models kept
// as one exactly sized mesh each, 16-bit sound effects, the tune streamed from its MP3 bytes).
// Played to its end, the room's peak adds the ending's photograph (a 4x multisampled 640x480 target and
// its draw, about 16 MB, let go once taken) and the autoplayer's own pictures. privateMB leaves the
// mapped library code out.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/QuorAdsBase.h"
#include "config/LevelData.h"
#include "flow/GameManager.h"
#include "flow/GameScenes.h"
#include "flow/HomeSceneManager.h"
#include "flow/LevelManager.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "platform/backend/EglContext.h"
#include "platform/backend/GlesRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/log/Debug.h"
#include "platform/render/Graphics.h"
#include "platform/storage/Storage.h"
#include "ui/BasePanel.h"
#include "ui/UIManager.h"
#include "ui/UIName.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// A data folder of its own for each boot: a new player every time.
class FreshDataFolder {
public:
    FreshDataFolder() {
        std::string pattern = (fs::temp_directory_path() / "th_bench_XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
        th::Storage::SetPersistentDataPath(path_);
    }
    ~FreshDataFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Off-screen drawing of every frame, as the game does without a window.
struct OffscreenDrawing {
    std::unique_ptr<th::EglContext> context;
    std::unique_ptr<th::GlesRenderer> renderer;
    std::string error;

    bool Start() {
        context = th::EglContext::Create(error);
        if (context) renderer = th::GlesRenderer::Create(error);
        if (renderer) th::Graphics::SetDevice(renderer.get());
        return renderer != nullptr;
    }
    ~OffscreenDrawing() {
        th::Graphics::SetDevice(nullptr);
        renderer.reset();
    }
};

bool InContent(const std::string& name) {
    th::UIManager* ui = th::UIManager::Instance.get();
    return th::HomeSceneManager::Instance().IsCurScene(name) && ui && !ui->IsLoading();
}

bool HomeInteractive() {
    if (!InContent("Home") || !th::LevelManager::Instance().Home) return false;
    th::BasePanel* home = th::UIManager::Instance->GetPanel(th::UIName::HomeUI);
    return home && home->isShow && th::UIManager::Instance->IsPanelShow(th::UIName::HomeUI);
}

bool InRoom(const std::string& scene) {
    const th::CurrentLevelManager* room = th::CurrentLevelManager::Instance.get();
    return InContent(scene) && room && room->Saver;
}

// Steps (and draws, when given) frames until `done`; the frames taken, or -1 past `limit`.
int StepUntil(const std::function<bool()>& done, th::GlesRenderer* draw, int limit = 3000) {
    for (int frames = 0; frames < limit; ++frames) {
        if (done()) return frames;
        th::Engine::Step();
        if (draw) draw->RenderFrame();
    }
    return done() ? limit : -1;
}

// A fresh engine on the shipped content, started from its start scene with no ad window.
void StartTheGame(int width, int height) {
    th::Engine::Reset();
    th::Screen::SetResolution(width, height);
    th::GameScenes::Install();
    th::QuorAdsBase::Setting()->appOpenAdsProtectionCd = 0.0f;
    th::SceneManager::LoadScene(0);
}

// The room of the level table with the biggest scene file: the most objects to load, draw and save.
th::LevelData LargestRoom() {
    th::LevelData largest;
    uintmax_t bytes = 0;
    for (const th::LevelData& row : th::LevelManager::Instance().levelData().cfgData) {
        std::error_code ec;
        const uintmax_t size =
            fs::file_size(th::Storage::assetsRoot() + "/scenes/" + row.LevelScene + ".json", ec);
        if (!ec && size > bytes) {
            bytes = size;
            largest = row;
        }
    }
    return largest;
}

// Arg 0: not drawn; 1: drawn by a renderer made before the timed span; 2: drawn, the renderer's context
// and shaders made inside it, as a player's boot does (the driver itself stays loaded between runs).
void BM_BootToInteractiveHome(benchmark::State& state) {
    th::Debug::SetEchoToStderr(false);
    const int64_t mode = state.range(0);
    auto drawing = std::make_unique<OffscreenDrawing>();
    if (mode == 1 && !drawing->Start()) {
        state.SkipWithError(("no off-screen drawing: " + drawing->error).c_str());
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        FreshDataFolder folder;
        const Clock::time_point start = Clock::now();
        if (mode == 2) {
            drawing = std::make_unique<OffscreenDrawing>();
            if (!drawing->Start()) {
                state.SkipWithError(("no off-screen drawing: " + drawing->error).c_str());
                break;
            }
        }
        StartTheGame(540, 960);
        frames = StepUntil(HomeInteractive, drawing->renderer.get());
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (frames < 0) {
            state.SkipWithError("the home did not open");
            break;
        }
        state.SetIterationTime(seconds);
        th::Engine::Reset();
        if (mode == 2) drawing.reset();
    }
    state.counters["frames"] = frames;
    static const char* const kLabels[] = {"goal 250 ms, not drawn", "goal 250 ms, drawn at 540x960",
                                          "goal 250 ms, drawn at 540x960, renderer made in the span"};
    state.SetLabel(kLabels[std::clamp<int64_t>(mode, 0, 2)]);
}
BENCHMARK(BM_BootToInteractiveHome)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_HomeToRoomSwitch(benchmark::State& state) {
    th::Debug::SetEchoToStderr(false);
    FreshDataFolder folder;
    StartTheGame(540, 960);
    if (StepUntil(HomeInteractive, nullptr) < 0) {
        state.SkipWithError("the home did not open");
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        th::LevelManager::Instance().CloseHome();
        th::LevelManager::Instance().LoadLevel(1).Forget();
        frames = StepUntil([] { return InRoom("Level1"); }, nullptr);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (frames < 0) {
            state.SkipWithError("the room did not open");
            break;
        }
        th::LevelManager::Instance().OpenHome().Forget();
        if (StepUntil(HomeInteractive, nullptr) < 0) {
            state.SkipWithError("the home did not open again");
            break;
        }
    }
    state.counters["frames"] = frames;
    // What a window paced at the display's 60 Hz takes for it: each frame lasts at least 1/60 s.
    state.counters["pacedMs"] = frames * 1000.0 / 60.0;
    state.SetLabel("goal 80 ms (pacedMs), room 1");
    th::Engine::Reset();
}
BENCHMARK(BM_HomeToRoomSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Boots straight into the largest room, drawn off-screen; null (with `error`) when that fails.
std::string EnterLargestRoom(OffscreenDrawing* drawing, std::string& error) {
    StartTheGame(540, 960);
    const th::LevelData room = LargestRoom();
    if (room.LevelScene.empty()) {
        error = "no room in the level table";
        return {};
    }
    th::GameManager::launchLevel = room.Level;
    if (StepUntil([&] { return InRoom(room.LevelScene); }, drawing ? drawing->renderer.get() : nullptr) < 0) {
        error = "the room " + room.LevelScene + " did not open";
        return {};
    }
    return room.LevelScene;
}

void BM_RoomFrameDrawn(benchmark::State& state) {
    th::Debug::SetEchoToStderr(false);
    OffscreenDrawing drawing;
    if (!drawing.Start()) {
        state.SkipWithError(("no off-screen drawing: " + drawing.error).c_str());
        return;
    }
    FreshDataFolder folder;
    std::string error;
    const std::string scene = EnterLargestRoom(&drawing, error);
    if (scene.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Warm-up: shaders compiled, textures and glyphs made, the room's entrance over.
    for (int i = 0; i < 120; ++i) {
        th::Engine::Step();
        drawing.renderer->RenderFrame();
    }
    std::vector<uint8_t> pixel;
    for (auto _ : state) {
        th::Engine::Step();
        drawing.renderer->RenderFrame();
        drawing.renderer->ReadPixels(nullptr, 270, 480, 1, 1, pixel);  // the frame is really finished
        benchmark::DoNotOptimize(pixel.data());
    }
    state.counters["drawCalls"] = drawing.renderer->stats().drawCalls;
    state.SetLabel("goal 8 ms, " + scene + " at 540x960");
    th::Engine::Reset();
}
BENCHMARK(BM_RoomFrameDrawn)->Unit(benchmark::kMillisecond);

void BM_RoomSaveWrite(benchmark::State& state) {
    th::Debug::SetEchoToStderr(false);
    FreshDataFolder folder;
    std::string error;
    const std::string scene = EnterLargestRoom(nullptr, error);
    if (scene.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    th::CurrentLevelSaver* saver = th::CurrentLevelManager::Instance->Saver.get();
    for (auto _ : state)
        saver->SaveData();
    std::error_code ec;
    state.counters["bytes"] =
        static_cast<double>(fs::file_size(folder.path() + "/" + scene + "_save.json", ec));
    state.SetLabel("goal 2 ms, " + scene);
    th::Engine::Reset();
}
BENCHMARK(BM_RoomSaveWrite)->Unit(benchmark::kMillisecond);

// The built game as a player runs it, in the largest room, drawn off-screen at 540x960: its peak
// resident memory. Arg 0: 15 s of frames (the start scene's 5 s advertising window, then 10 s in the
// room); arg 1: the room played to its end by the autoplayer (drags, trays, boxes, the ending and its
// photograph; the autoplayer's own pictures of the room are written too).
void BM_PeakMemoryInTheLargestRoom(benchmark::State& state) {
    th::Debug::SetEchoToStderr(false);
    const bool played = state.range(0) != 0;
    std::string scene;
    int32_t level = 0;
    {
        FreshDataFolder folder;
        th::Engine::Reset();
        const th::LevelData room = LargestRoom();
        scene = room.LevelScene;
        level = room.Level;
    }
    double peakMb = 0;
    double anonMb = 0;
    for (auto _ : state) {
        FreshDataFolder folder;
        const std::string how = played ? " --autoplay" : " --frames 900";
        const std::string command = "exec '" TH_GAME_EXE "' --headless --size 540x960 --level " +
                                    std::to_string(level) + how + " --data-dir '" + folder.path() +
                                    "' > /dev/null 2>&1";
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The game's private memory (its heap and the renderer's buffers, not the libraries' code),
        // sampled while it runs: software rendering maps LLVM's code into every process.
        const std::string statusFile = "/proc/" + std::to_string(pid) + "/status";
        int status = 0;
        struct rusage usage {};
        while (::wait4(pid, &status, WNOHANG, &usage) == 0) {
            std::ifstream proc(statusFile);
            for (std::string line; std::getline(proc, line);)
                if (line.rfind("RssAnon:", 0) == 0)
                    anonMb = std::max(anonMb, std::stod(line.substr(8)) / 1024.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game did not run to its end");
            break;
        }
        peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    }
    state.counters["peakMB"] = peakMb;
    state.counters["privateMB"] = anonMb;
    state.SetLabel("goal 150 MB, " + scene + (played ? " played to its end" : " for 15 s"));
}
BENCHMARK(BM_PeakMemoryInTheLargestRoom)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
