#pragma once

#include <cstdint>
#include <memory>

#include "level/furniture/LevelEffect.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"

namespace th {

class BaseFunitureRayCast;
class CurrentLevelColliderManager;
class CurrentLevelSaver;
class LevelContext;
class Raycaster;

// The per-level controller: the level's singleton, the links to its placement tester, saver and step
// machine, and the ray holder every piece shares.
class CurrentLevelManager : public Behaviour {
public:
    static constexpr int32_t CameraFloowWidth = 100;  // screen pixels of the edge band that scrolls
    float MoveSpeed = 0.1f;
    Ptr<CurrentLevelColliderManager> Collider;
    Ptr<CurrentLevelSaver> Saver;
    Ptr<LevelEffect> Effect;                 // the level's effect player
    std::shared_ptr<Raycaster> _raycaster;   // made when the level starts
    std::shared_ptr<LevelContext> _context;  // the level's step machine
    Ptr<BaseFunitureRayCast> CurrentRaycastobj;

    // The controller of the level being played; set as soon as the object exists.
    static inline Ptr<CurrentLevelManager> Instance;

    CurrentLevelManager() = default;
    CurrentLevelManager(const CurrentLevelManager&) = default;

    // One more action of the current step is done.
    void FinishStep();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace th
