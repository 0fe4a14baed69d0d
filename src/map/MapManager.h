#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "map/BigMapUI.h"
#include "map/LevelEntrance.h"
#include "map/MapZone.h"
#include "platform/async/Task.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/scene/PrefabRef.h"

namespace th {

class Camera;
class GameObject;
class LevelData;
class ScrollRect;
class Sprite;
class Transform;

// The big map's controller: the numbered zones under B_MapRoot with their clouds, the houses under
// each zone's "Building" and one entrance per level of the level table on its house. Every visit it
// plays the opening of a zone the last finished level opened (scroll to it, burst its clouds), then
// shows the entrances of the levels the player can play next.
class MapManager : public Behaviour {
public:
    static inline Ptr<MapManager> Instance;
    static constexpr const char* _strConstBase = "Base";
    static constexpr const char* _strZone = "Zone";
    static constexpr const char* _strCloud = "Cloud";
    static constexpr const char* _strBuilding = "Building";
    static constexpr const char* kEntranceKey = "UI/Compnent/LevelEntrance";
    static constexpr const char* kIconVIP = "Icon/VIP";
    static constexpr const char* kIconPutong = "Icon/putong";
    static constexpr const char* kIconMini = "Icon/minis";

    Ptr<th::BigMapUI> BigMapUI;
    Ptr<GameObject> GoBuilding;
    Ptr<GameObject> B_MapRoot;
    Ptr<ScrollRect> B_MapScroll;
    Ptr<Camera> mainCamera;

    MapManager() = default;
    MapManager(const MapManager&) = default;

    // The zone check, then the entrance check, not awaited.
    void RefreshMap();
    std::shared_ptr<Sprite> GetLevelImg(int32_t aType) const;
    // Opens the level card of the map's panel (the level itself when the scene has no card).
    void ShowEnterUI(int32_t levelID);

    // Normalized vertical scroll position that brings a target at fraction v of the content's height
    // (from its top edge down) into view: the top at 0 or above, the bottom at 1 or below.
    static float ScrollPositionFor(float v);

    const std::map<int32_t, MapZone>& zones() const { return _dictMapZone; }
    const std::map<int32_t, LevelEntrance>& entrances() const { return _dictLelvelEntrance; }
    const std::map<std::string, Ptr<Transform>>& houses() const { return _dictHouse; }
    // True once the map read its scene without fault; false when it refused it.
    bool started() const { return _started; }
    // Done when the running zone opening (or steady refresh) and the entrance check are over.
    bool refreshing() const { return _refreshing; }

    void InitRes();
    // Reads the zones; false (logged, naming the culprit) for a map scene the game cannot use.
    bool InitData();
    bool InitMapButton();
    bool GetAllHouse();
    void GenMapBtn(const LevelData& levelData);
    void CheckEntanceVis();
    Task<void> CheckUnlock();
    Task<void> RefreshZone(int32_t zoneID, bool unlock);
    Task<void> MapScrollTo(Transform* targetTrans);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool Init();
    Task<void> RefreshMapTask();
    void Refuse(const std::string& why);

    std::map<int32_t, LevelEntrance> _dictLelvelEntrance;
    PrefabRef _goEntrance;
    std::shared_ptr<Sprite> _spPutong, _spVIP, _spMini;
    std::map<int32_t, MapZone> _dictMapZone;
    std::map<std::string, Ptr<Transform>> _dictHouse;
    bool _started = false;
    bool _refreshing = false;
};

}  // namespace th
