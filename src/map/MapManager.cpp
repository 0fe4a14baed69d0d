/*
 * Builds the map from the scene's nodes and the level table, then brings clouds and entrances in
 * line with the player's progress. Start loads the prefab and icons first, because the entrances
 * made by Init use them. Init collects zones and houses into dictionaries and hangs an entrance on
 * each house that a level names; a failure there sends the player home. RefreshMap then runs as a
 * task: it settles or opens the zones, and only afterwards checks which entrances show.
 */
#include "map/MapManager.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <optional>

#include "config/GlobalFunc.h"
#include "config/LevelData.h"
#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "guide/GuideBind.h"
#include "map/BigMapUI.h"
#include "map/CloudEffect.h"
#include "platform/async/Tasks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Debug.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneAssets.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace th {

TH_COMPONENT(MapManager, BigMapUI, GoBuilding, B_MapRoot, B_MapScroll, mainCamera);

namespace {

DataManager* PlayerData() {
    GameManager* game = GameManager::Instance.get();
    return game ? game->DataManager.get() : nullptr;
}

// "Zone12" is 12, "Zone" or "ZoneB" is nothing: the number is the name with every "Zone" removed.
std::optional<int32_t> ZoneNumber(std::string name) {
    const std::string zone = MapManager::_strZone;
    // The search starts afresh after each removal, so a match formed by joining the remaining
    // parts is removed as well.
    for (size_t at = name.find(zone); at != std::string::npos; at = name.find(zone))
        name.erase(at, zone.size());
    int32_t number = 0;
    const char* end = name.data() + name.size();
    auto [stop, error] = std::from_chars(name.data(), end, number);
    // The whole remainder must be digits, apart from a leading minus: for "12B" the parser stops
    // at the B, short of the end, and the name is rejected.
    if (name.empty() || error != std::errc() || stop != end) return std::nullopt;
    return number;
}

// A failed load gives null and a warning; the map still starts, only without that icon.
std::shared_ptr<Sprite> LoadIcon(const char* path) {
    std::string error;
    auto sprite = SceneAssets::resolver().LoadSprite(std::string("sprites/") + path, 128, error);
    if (!sprite) Debug::LogWarning("Map: no icon " + std::string(path) + ": " + error);
    return sprite;
}

}  // namespace

void MapManager::Awake() {
    Instance = Ptr<MapManager>(this);
}

void MapManager::OnDestroy() {
    _spPutong.reset();
    _spVIP.reset();
    _spMini.reset();
    _goEntrance = {};
    // Cleared only while it still names this object, so another map manager that has registered
    // since then is not wiped out.
    if (Instance.get() == this) Instance = Ptr<MapManager>();
}

void MapManager::Start() {
    if (!GameManager::Instance) return;  // the scene opened on its own
    InitRes();
    if (!Init()) {
        // A map the game cannot read is not started: the player goes back to the home instead.
        LevelManager::Instance().OpenHome().Forget();
        return;
    }
    _started = true;
    RefreshMap();
}

void MapManager::InitRes() {
    _goEntrance = PrefabRef{kEntranceKey};
    _spVIP = LoadIcon(kIconVIP);
    _spPutong = LoadIcon(kIconPutong);
    _spMini = LoadIcon(kIconMini);
}

// The order matters: InitData refuses a missing B_MapRoot, and GetAllHouse, called from
// InitMapButton, uses it without testing.
bool MapManager::Init() {
    return InitData() && InitMapButton();
}

// Only logs the reason. The caller must still return false, which is what makes Start go back to
// the home.
void MapManager::Refuse(const std::string& why) {
    Debug::LogError("Map refused: " + why + "; back to the home");
}

bool MapManager::InitData() {
    _dictMapZone.clear();
    if (!B_MapRoot) {
        Refuse("no map root");
        return false;
    }
    for (Transform* child : B_MapRoot->transform()->children()) {
        const std::string& name = child->gameObject()->name();
        // Other children of the root are passed over, but a node that carries the zone word must
        // also yield a unique number.
        if (name.find(_strZone) == std::string::npos) continue;
        std::optional<int32_t> number = ZoneNumber(name);
        if (!number) {
            Refuse("zone node \"" + name + "\" has no zone number");
            return false;
        }
        if (_dictMapZone.count(*number)) {
            Refuse("zone " + std::to_string(*number) + " appears twice (\"" + name + "\")");
            return false;
        }
        MapZone zone;
        zone.ZondID = *number;
        zone.go = Ptr<GameObject>(child->gameObject());
        // A zone without a cloud node or its component keeps a null CloudEffect, which RefreshZone
        // skips.
        if (Transform* cloud = child->Find(_strCloud))
            zone.CloudEffect = Ptr<CloudEffect>(cloud->gameObject()->GetComponent<CloudEffect>());
        _dictMapZone[*number] = zone;
    }
    return true;
}

bool MapManager::InitMapButton() {
    _dictLelvelEntrance.clear();
    // The houses must be collected first, since GenMapBtn finds each level's house by name in
    // _dictHouse.
    if (!GetAllHouse()) return false;
    for (const LevelData& record : LevelManager::Instance().levelData().cfgData)
        GenMapBtn(record);
    return true;
}

// Collects the houses under every child of the root, whether or not it is a zone. They share one
// dictionary because a level record gives only the house name, so the same name in two places
// would be ambiguous.
bool MapManager::GetAllHouse() {
    _dictHouse.clear();
    for (Transform* child : B_MapRoot->transform()->children()) {
        Transform* building = child->Find(_strBuilding);
        if (!building) continue;
        for (Transform* house : building->children()) {
            const std::string& name = house->gameObject()->name();
            if (_dictHouse.count(name)) {
                Refuse("house \"" + name + "\" appears twice (again under \"" + child->gameObject()->name() +
                       "\")");
                return false;
            }
            _dictHouse[name] = Ptr<Transform>(house);
        }
    }
    return true;
}

// Type 2 and unknown types share the last icon.
std::shared_ptr<Sprite> MapManager::GetLevelImg(int32_t aType) const {
    if (aType == 3) return _spVIP;
    if (aType == 1) return _spMini;
    return _spPutong;
}

// Hangs a copy of the entrance prefab on the record's house and wires its icon, tutorial binding
// and click. A record whose house is not found still gets its dictionary entry, with a null
// goButton that CheckShow ignores.
void MapManager::GenMapBtn(const LevelData& record) {
    LevelEntrance entrance;
    entrance.levelID = record.Level;
    entrance.openLevel = record.OpenLevel;
    std::vector<float> offsets = GlobalFunc::JArrayToType<float>(record.NodeOffset);
    // Both coordinates are needed; a shorter list leaves vPos as it was constructed.
    if (offsets.size() > 1) entrance.vPos = {offsets[0], offsets[1]};
    auto house = _dictHouse.find(record.MapNode);
    if (house != _dictHouse.end() && house->second) {
        GameObject* copy = _goEntrance.Instantiate(house->second.get());
        if (copy) {
            entrance.goButton = Ptr<GameObject>(copy);
            copy->SetActive(false);  // until the entrance check, after any zone opening
            copy->transform()->SetLocalPosition({entrance.vPos.x, entrance.vPos.y, 0.0f});
            if (Transform* mapbutton = copy->transform()->Find("Mapbutton")) {
                if (auto* image = mapbutton->gameObject()->GetComponent<Image>())
                    image->sprite = GetLevelImg(record.levelType);
                // Tutorial steps point at the entrance of a level by its number.
                if (auto* bind = mapbutton->gameObject()->GetComponent<GuideBind>()) {
                    bind->BindCamera = mainCamera;
                    bind->SetGuideValue(std::to_string(record.Level));
                }
                if (auto* button = mapbutton->gameObject()->GetComponent<Button>()) {
                    Ptr<MapManager> self(this);
                    // The listener runs long after this call, so it keeps the plain id and a Ptr
                    // that it can test.
                    const int32_t id = record.Level;
                    button->onClick.AddListener([self, id] {
                        if (self) self->ShowEnterUI(id);
                    });
                }
            }
        }
    }
    _dictLelvelEntrance[entrance.levelID] = entrance;
}

void MapManager::ShowEnterUI(int32_t levelID) {
    if (BigMapUI) {
        BigMapUI->OpenGuestUI(levelID);
        return;
    }
    LevelManager::Instance().LoadLevel(levelID).Forget();  // a map scene without its card
}

// Without player data the entrances stay as they are, which is hidden after GenMapBtn.
void MapManager::CheckEntanceVis() {
    DataManager* data = PlayerData();
    if (!data) return;
    for (auto& [id, entrance] : _dictLelvelEntrance)
        entrance.CheckShow(data->FinishLevels());
}

void MapManager::RefreshMap() {
    RefreshMapTask().Forget();
}

// The entrances wait for CheckUnlock, so a new one does not grow in under clouds that are still
// leaving. _refreshing stays true for the whole wait. If the map is destroyed meanwhile, the task
// ends without touching its members.
Task<void> MapManager::RefreshMapTask() {
    Ptr<MapManager> self(this);
    _refreshing = true;
    co_await CheckUnlock();
    if (!self) co_return;
    CheckEntanceVis();
    _refreshing = false;
}

Task<void> MapManager::CheckUnlock() {
    Ptr<MapManager> self(this);
    DataManager* data = PlayerData();
    if (!data) co_return;
    // Compares the zone stored for the player with the one now open. With 2 stored and 3 open,
    // zone 3 gets the opening animation and 3 is stored afterwards; if the map is destroyed during
    // the animation, 2 stays stored.
    const int32_t opZone = LevelManager::Instance().GetOpenZone();
    if (data->CurrentZone() != opZone) {
        co_await RefreshZone(opZone, true);
        if (!self) co_return;
        // Fetched again because the earlier pointer dates from before the wait.
        if (DataManager* after = PlayerData()) after->SetCurrentZone(opZone);
    } else {
        co_await RefreshZone(data->CurrentZone(), false);
    }
}

// With zones 1 to 5, opening zone 3 sets 1 and 2 to EClearEnd and 4 and 5 to EFloat, then scrolls
// to 3 and bursts its clouds. Without unlock, 3 is set to EClearEnd as well and nothing scrolls.
Task<void> MapManager::RefreshZone(int32_t zoneID, bool unlock) {
    Ptr<MapManager> self(this);
    auto found = _dictMapZone.find(zoneID);
    // An opening of a zone the map does not have (0 after an unfinished level) touches nothing.
    if (unlock && (found == _dictMapZone.end() || !found->second.go)) co_return;
    // Steady state: zones up to zoneID are open, those after it still under their clouds. On an
    // opening visit the other zones show the same, so only the opening zone moves.
    for (auto& [number, zone] : _dictMapZone) {
        if (!zone.CloudEffect || (unlock && number == zoneID)) continue;
        const ECloudStatu state = number > zoneID ? ECloudStatu::EFloat : ECloudStatu::EClearEnd;
        zone.CloudEffect->EnterStatu(state).Forget();
    }
    if (!unlock) co_return;
    // Taken out of the dictionary before the waits, so nothing afterwards relies on the iterator
    // still being valid.
    Ptr<th::CloudEffect> clouds = found->second.CloudEffect;
    // The burst starts only after the scrolling has ended, when the zone has been brought into
    // place.
    co_await MapScrollTo(found->second.go->transform());
    if (!self || !clouds) co_return;
    co_await clouds->EnterStatu(ECloudStatu::EClear);
}

// Turns a fraction measured downwards into a scroll position, where 1 is the top and 0 the bottom.
// 0.25 gives 0.75; values below 0 give 1 and values above 1 give 0.
float MapManager::ScrollPositionFor(float v) {
    return v < 0.0f ? 1.0f : 1.0f - std::min(v, 1.0f);
}

Task<void> MapManager::MapScrollTo(Transform* targetTrans) {
    if (!B_MapScroll || !B_MapScroll->content || !targetTrans) co_return;
    RectTransform* content = B_MapScroll->content.get();
    // The layout is brought up to date first, since the rectangle and the target's place within it
    // are read straight after.
    LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    const Rect box = content->rect();
    const float y = content->InverseTransformPoint(targetTrans->position()).y;
    const float h = box.height;
    // Measured from the content's top edge downwards, so the first zone at the top is 0.
    const float v = h > 0.0f ? (box.yMax() - y) / h : 0.0f;
    ScrollRect* scroll = B_MapScroll.get();
    Tween tween = Tweens::To<float>(
        scroll, [scroll] { return scroll->verticalNormalizedPosition(); },
        [scroll](float value) { scroll->SetVerticalNormalizedPosition(value); }, ScrollPositionFor(v), 3.0f);
    // The task resumes once the tween is no longer active, which lets RefreshZone go on to the
    // burst.
    auto playing = [tween] { return tween.IsActive(); };
    co_await Tasks::WaitWhile(playing);
}

}  // namespace th
