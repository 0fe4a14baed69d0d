#include "autoplay/AutoplayTour.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "autoplay/AdPlay.h"
#include "autoplay/ContactSheet.h"
#include "autoplay/LevelAutoplayer.h"
#include "autoplay/ScreenPoint.h"
#include "config/LevelData.h"
#include "config/LevelDataCfg.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "guide/GuideManager.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputInjector.h"
#include "platform/log/Debug.h"
#include "platform/render/Camera.h"
#include "platform/scene/AssetType.h"
#include "platform/scene/SceneAssets.h"
#include "ui/MaskUI.h"
#include "ui/SteerUI.h"
#include "ui/UIManager.h"
#include "ui/UIName.h"

namespace th {

namespace {

constexpr int kBootFrames = 1800;   // the start scene, its advertising window and the home
constexpr int kEnterFrames = 1200;  // a room's scene and its loading panel
constexpr int kSettleFrames = 30;   // the room's entrance before its picture
constexpr int kSheetColumns = 4;    // two rooms a row: start and end side by side
constexpr int kSheetTile = 270;
constexpr int kTourAdFrames = 1200;  // an advertisement's wait for its close button
constexpr int kGuideFrames = 1800;   // a guide's talk boxes typing out and its mask following its target

bool SwitchUnderWay() {
    UIManager* ui = UIManager::Instance.get();
    return ui && ui->IsLoading();
}

bool EndingShown() {
    UIManager* ui = UIManager::Instance.get();
    return ui && (ui->IsPanelShow(UIName::LevelFinishWinUI) || ui->IsPanelShow(UIName::GameEendingUI));
}

bool SceneShips(const std::string& scene) {
    std::string error;
    return !scene.empty() && SceneAssets::resolver().Exists(AssetType::Scene, "Scene/" + scene, error);
}

}  // namespace

AutoplayTour::AutoplayTour(std::string dir, Picture picture, std::function<void()> frame)
    : dir_(std::move(dir)),
      picture_(std::move(picture)),
      frame_(frame ? std::move(frame) : std::function<void()>([] { Engine::Step(); })) {}

std::vector<RoomReport> AutoplayTour::PlayAll() {
    std::vector<RoomReport> reports;
    if (!WaitFor(
            [] {
                return GameManager::Instance && !SwitchUnderWay() &&
                       (LevelManager::Instance().Home || CurrentLevelManager::Instance);
            },
            kBootFrames)) {
        Debug::LogError("autoplay: the game did not boot to its home or a room");
        return reports;
    }
    std::vector<LevelData> rows = LevelManager::Instance().levelData().cfgData;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const LevelData& a, const LevelData& b) { return a.Level < b.Level; });
    for (const LevelData& row : rows) {
        if (onlyLevel != 0 && row.Level != onlyLevel) continue;
        if (!SceneShips(row.LevelScene)) {
            Debug::Log("autoplay: room " + std::to_string(row.Level) + " skipped: its scene '" +
                       row.LevelScene + "' does not ship");
            continue;
        }
        RoomReport report;
        if (!Enter(row.Level, row.LevelScene)) {
            report.level = row.Level;
            report.scene = row.LevelScene;
            report.failure = "the room did not open";
        } else {
            Shoot(row.Level, "start");
            LevelAutoplayer player([this] { Frames(1); });
            report = player.Play([this, &row] { Shoot(row.Level, "end"); });
            report.level = row.Level;
        }
        Debug::Log("autoplay: " + report.Summary());
        reports.push_back(report);
    }
    if (!pictures_.empty()) {
        std::string error;
        const std::string sheet = dir_ + "/contact_sheet.png";
        if (ContactSheet::Write(pictures_, sheet, kSheetColumns, kSheetTile, error))
            Debug::Log("autoplay: contact sheet saved to " + sheet);
        else
            Debug::LogError("autoplay: " + error);
    }
    return reports;
}

bool AutoplayTour::Enter(int32_t level, const std::string& scene) {
    auto inRoom = [&scene] {
        const CurrentLevelManager* room = CurrentLevelManager::Instance.get();
        return room && room->Saver && room->Saver->gameObject()->name() == scene && !SwitchUnderWay();
    };
    // The last room's ending screen closes after its coins have flown; the game goes on meanwhile.
    if (!WaitFor([] { return !EndingShown(); }, kEnterFrames))
        Debug::LogWarning("autoplay: the last room's ending screen stayed open");
    FollowGuide();
    WaitFor([] { return !SwitchUnderWay(); }, kEnterFrames);
    if (!inRoom()) {
        LevelManager& levels = LevelManager::Instance();
        if (levels.Home) levels.CloseHome();
        levels.LoadLevel(level).Forget();
    }
    if (!WaitFor(inRoom, kEnterFrames)) return false;
    Frames(kSettleFrames);
    return true;
}

void AutoplayTour::FollowGuide() {
    // A guide shows its steps one after the other, with pauses between them: it is over once nothing
    // of it has shown for a while.
    constexpr int kQuietFrames = 240;  // longer than a talk box waits before the next step
    int quiet = 0;
    for (int frame = 0; frame < kGuideFrames && quiet < kQuietFrames; frame += 10) {
        UIManager* ui = UIManager::Instance.get();
        if (!ui) return;
        auto* talk = dynamic_cast<SteerUI*>(ui->GetPanel(UIName::SteerUI));
        auto* mask = dynamic_cast<MaskUI*>(ui->GetPanel(UIName::MaskUI));
        const bool talking = talk && ui->IsPanelShow(UIName::SteerUI);
        const bool masked = mask && ui->IsPanelShow(UIName::MaskUI);
        // The talk box closes on a tap on it; the mask lets a tap through its hole only.
        if (talking && talk->remindsList.size() > 1 && talk->remindsList[1])
            Tap(talk->remindsList[1].get());
        else if (masked && mask->btnGuide)
            Tap(mask->btnGuide.get());
        const bool waiting = talking || masked || GuideManager::Instance().isInMaskGuide();
        quiet = waiting ? 0 : quiet + 10;
        Frames(10);
    }
    if (quiet < kQuietFrames) Debug::LogWarning("autoplay: the guide between rooms did not end");
}

void AutoplayTour::Tap(const GameObject* go) {
    std::optional<Vector2> at = ScreenPoint::Of(go, Camera::main());
    if (!at) return;
    InputInjector::TouchDown(0, *at);
    Frames(1);
    InputInjector::TouchUp(0, *at);
    Frames(1);
}

void AutoplayTour::Shoot(int32_t level, const char* when) {
    if (!picture_ || dir_.empty()) return;
    // The room, not an advertisement the game put up over it: closed as a player closes it.
    AdPlay::CloseShownAd([this] { Frames(1); }, kTourAdFrames);
    char name[32];
    std::snprintf(name, sizeof name, "/room%02d_%s.png", static_cast<int>(level), when);
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    const std::string path = dir_ + name;
    if (picture_(path)) pictures_.push_back(path);
}

bool AutoplayTour::WaitFor(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Frames(1);
    }
    return done();
}

void AutoplayTour::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        frame_();
        ++frames_;
    }
}

}  // namespace th
