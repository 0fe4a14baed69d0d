#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "home/HomeData.h"
#include "level/furniture/LevelEffect.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ptr.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"

namespace th {

class HomeSaverManager;
class HomeUpgrade;

// The home scene's controller. The home is a row of zones, each a node under B_ZoneNode holding its
// spots and its lock marker "ImgLock"; the player furnishes one zone at a time. The controller frames
// the camera on the current zone, shows the locks of the zones still ahead and the button of the next
// spot to furnish, works out the zone's progress (spots weigh by their star price) and moves on to the
// next zone once every spot of this one is furnished.
class HomeManager : public Behaviour {
public:
    struct ZoneData {
        std::vector<Ptr<HomeUpgrade>> LstHupd;  // the zone's spots in unlock order
        Ptr<Transform> TransLock;               // the zone's lock marker, also what the camera frames
    };

    // The live controller, set when its object is made.
    static inline Ptr<HomeManager> Instance;

    // Plays the furniture change and upgrade effects of the spots.
    Ptr<LevelEffect> Effect;
    Ptr<Camera> MainCamera;
    // Where the camera stands before the player has finished any level.
    Ptr<Camera> B_ZoneCamera;
    Ptr<HomeSaverManager> Saver;
    Ptr<GameObject> B_ZoneNode;

    // Builds the zone map from the zone table and the scene, then shows the saved zone.
    void ComponentInit();
    // Frames (tweened with `moveCam`) and refreshes zone `zoneid`.
    void ToZone(int32_t zoneid, bool moveCam);
    // Slides the camera in its own view plane until the zone's lock marker is on its view axis.
    void MoveCamToZone(int32_t zoneid, bool moveCam);
    // The current zone's progress, 0 to 1; -1 when the zone is not in the zone map.
    float GetCurUpdPro() const;
    void RefreshProgress();
    void RefreshCurZone();
    void RefreshZone(int32_t zoneid);
    void RefreshLock();
    void RefreshFunitureBtn(int32_t zoneid);
    // Shows the buttons of every unlocked spot, or back to only the next one.
    void SwitchFurnitureBtnVis();
    // A spot has just got its first furniture; `goBtn` is its button.
    void SetNewFuniture(GameObject* goBtn);

    int32_t HomeZone() const;
    const std::map<int32_t, ZoneData>& zones() const { return _dictZoneUpd; }
    bool showFunitureBtn() const { return _showFunitureBtn; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Transform* ZoneNode(const std::string& name) const;

    std::shared_ptr<HomeData> _homeData;
    std::map<int32_t, ZoneData> _dictZoneUpd;
    bool _showFunitureBtn = false;
};

}  // namespace th
