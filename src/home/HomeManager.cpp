/*
 * Steers the home scene from the saved zone number. At Start it loads the save, matches the zone
 * table's rows to scene nodes and gathers the spots below them. ToZone then places the camera and
 * calls RefreshZone for locks, buttons and progress. When a zone is complete, RefreshProgress
 * calls ToZone again, and the two recurse until a zone is unfinished or has no successor.
 */
#include "home/HomeManager.h"

#include <string>

#include "config/GlobalFunc.h"
#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "home/HomeSaverManager.h"
#include "home/HomeUpgrade.h"
#include "level/furniture/LevelEffect.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/tween/TransformTweens.h"
#include "ui/HomUI.h"

namespace th {

TH_COMPONENT(HomeManager, Effect, MainCamera, B_ZoneCamera, Saver, B_ZoneNode);

namespace {

int32_t FinishedLevel() {
    GameManager* game = GameManager::Instance.get();
    return game && game->DataManager ? game->DataManager->maxLevel() : 0;
}

}  // namespace

void HomeManager::Awake() {
    Instance = Ptr<HomeManager>(this);
}

void HomeManager::Start() {
    ComponentInit();
}

void HomeManager::OnDestroy() {
    Debug::Log("home manager destroyed");
}

int32_t HomeManager::HomeZone() const {
    return Saver ? Saver->Saver.HomeZone : 0;
}

Transform* HomeManager::ZoneNode(const std::string& name) const {
    return B_ZoneNode ? B_ZoneNode->transform()->Find(name) : nullptr;
}

// The save is loaded first because the zone number and the spots' states used below come from it.
// Clearing the map lets this run again without stale zones.
void HomeManager::ComponentInit() {
    if (!Saver) {
        Debug::LogError("HomeManager: no home saver");
        return;
    }
    Saver->Init();
    _homeData = std::make_shared<HomeData>(HomeData::kTableName);
    _dictZoneUpd.clear();
    for (const HomeConfig& record : _homeData->cfgData) {
        Transform* node = ZoneNode(record.SectionNode);
        if (!node) {
            Debug::LogWarning("HomeManager: zone " + std::to_string(record.Section) + " has no node \"" +
                              record.SectionNode + "\" under the zone root");
            // A zone left out of the map makes GetCurUpdPro return -1, and RefreshProgress will
            // not advance into it.
            continue;
        }
        ZoneData zone;
        zone.TransLock = Ptr<Transform>(node->Find("ImgLock"));
        for (HomeUpgrade* spot : node->gameObject()->GetComponentsInChildren<HomeUpgrade>())
            zone.LstHupd.emplace_back(spot);
        _dictZoneUpd[record.Section] = std::move(zone);
    }
    ToZone(HomeZone(), false);
}

void HomeManager::ToZone(int32_t zoneid, bool moveCam) {
    if (FinishedLevel() <= 0) {
        if (MainCamera && B_ZoneCamera) {
            MainCamera->transform()->SetPosition(B_ZoneCamera->transform()->position());
            MainCamera->orthographicSize = B_ZoneCamera->orthographicSize;
        }
    } else {
        MoveCamToZone(zoneid, moveCam);
    }
    RefreshZone(zoneid);
}

void HomeManager::MoveCamToZone(int32_t zoneid, bool moveCam) {
    if (!_homeData || !MainCamera) return;
    const HomeConfig* record = _homeData->GetDataByID(zoneid);
    if (!record) return;
    Transform* node = ZoneNode(record->SectionNode);
    Transform* lock = node ? node->Find("ImgLock") : nullptr;
    if (!lock) return;
    Transform* cam = MainCamera->transform();
    Vector3 d = lock->position() - cam->position();
    Vector3 f = cam->forward();
    float ff = Vector3::Dot(f, f);
    // Removing the part of d along the view direction leaves the sideways shift, so the camera
    // keeps its depth. With the camera at (0,0,-10) looking along (0,0,1) and the lock at (4,2,5),
    // d is (4,2,15), p is (4,2,0) and the target is (4,2,-10). A near-zero f cannot be divided by,
    // so d is then used whole.
    Vector3 p = ff < Mathf::Epsilon ? d : d - f * (Vector3::Dot(d, f) / ff);
    Vector3 target = cam->position() + p;
    if (moveCam) {
        DOMove(cam, target, 1.0f);
    } else {
        cam->SetPosition(target);
    }
}

void HomeManager::RefreshZone(int32_t zoneid) {
    RefreshLock();
    RefreshFunitureBtn(zoneid);
    RefreshProgress();
}

void HomeManager::RefreshLock() {
    int32_t current = HomeZone();
    for (auto& [number, zone] : _dictZoneUpd) {
        if (zone.TransLock) zone.TransLock->gameObject()->SetActive(current < number);
    }
}

void HomeManager::RefreshFunitureBtn(int32_t zoneid) {
    for (auto& [number, zone] : _dictZoneUpd) {
        bool offered = false;
        for (Ptr<HomeUpgrade>& spot : zone.LstHupd) {
            if (!spot) continue;
            // If the shown zone's spots are seted, unlocked and locked, just the second gets its
            // button. In the other zones every button is turned off.
            bool show = number == zoneid && !offered && spot->status() != EUpdStatus::seted;
            offered = offered || show;
            spot->SetUpdBtnVis(show);
        }
        // Show-all mode only adds buttons, in every zone, so the next spot keeps its button even
        // while still locked.
        if (!_showFunitureBtn) continue;
        for (Ptr<HomeUpgrade>& spot : zone.LstHupd) {
            if (spot && spot->status() > EUpdStatus::locked) spot->SetUpdBtnVis(true);
        }
    }
}

float HomeManager::GetCurUpdPro() const {
    auto it = _dictZoneUpd.find(HomeZone());
    if (it == _dictZoneUpd.end()) return -1.0f;
    int32_t done = 0;
    int32_t total = 0;
    for (const Ptr<HomeUpgrade>& spot : it->second.LstHupd) {
        if (!spot) continue;
        // Stars are counted, not spots: prices 1, 2 and 3 with the first two furnished give 3 / 6
        // = 0.5.
        total += spot->StarChargeCount;
        if (spot->status() == EUpdStatus::seted) done += spot->StarChargeCount;
    }
    // A zone with nothing to furnish (or only free spots) is done, so the home can move past it.
    if (total <= 0) return 1.0f;
    return static_cast<float>(done) / static_cast<float>(total);
}

void HomeManager::RefreshProgress() {
    float p = GetCurUpdPro();
    if (p < 0 || !Saver) return;
    HomeSaver& save = Saver->Saver;
    bool next = _dictZoneUpd.count(save.HomeZone + 1) > 0;
    save.ZoneProgress = p;
    if (p >= 1 && next) {
        // ToZone leads back here for the new zone, which stores its own progress and posts the
        // refresh event. Returning afterwards keeps this call from posting it a second time.
        save.HomeZone += 1;
        ToZone(save.HomeZone, true);
        return;
    }
    GlobalFunc::N(GameEvent::HomeUIRefresh, HomUI::UIData{save.HomeZone, save.ZoneProgress});
}

void HomeManager::RefreshCurZone() {
    RefreshZone(HomeZone());
}

void HomeManager::SwitchFurnitureBtnVis() {
    _showFunitureBtn = !_showFunitureBtn;
    RefreshFunitureBtn(HomeZone());
}

// The spot must already be seted, or its stars are missing from p. The new progress is only
// announced here; RefreshProgress stores it and advances the zone.
void HomeManager::SetNewFuniture(GameObject* goBtn) {
    float p = GetCurUpdPro();
    if (p < 0) return;
    RefreshFunitureBtn(HomeZone());
    GlobalFunc::N(GameEvent::HomeUINewFunitureSet, HomUI::AddPro{p, Ptr<GameObject>(goBtn)});
}

}  // namespace th
