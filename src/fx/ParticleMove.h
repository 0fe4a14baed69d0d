#pragma once

#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/math/Vector3.h"
#include "platform/render/ParticleSystem.h"

namespace th {

class GameObject;
class Transform;

// A particle burst whose particles fly to a target marker once the burst has played for `DelayTime`
// seconds of its own time. A particle that reaches the marker dies there and stops further emission;
// when none is left after the last burst the completion callback runs once and the object removes
// itself. Stars flying from a placed piece to the HUD and coins flying to a counter are these.
class ParticleMove : public Behaviour {
public:
    Ptr<ParticleSystem> _par;          // the particle system on the same object, found at start
    std::vector<Particle> _particles;  // working copy of the live particles
    Ptr<Transform> endTrans;           // the target marker
    Vector3 _endPos;                   // target position, read from the marker (world)
    float FlySpeed = 100.0f;           // world units per second
    float _lastBurstTime = 0.0f;       // system time of the last emission burst
    float DelayTime = 2.0f;            // system time before the flight starts
    Ptr<GameObject> testObj;           // kept for the designers; no effect
    std::function<void()> _endCB;      // called once when the flight is over

    ParticleMove() = default;
    ParticleMove(const ParticleMove&) = default;

    void SetEndCb(std::function<void()> callback) { _endCB = std::move(callback); }

    // The system time of the last burst the emission settings will fire (0 without bursts).
    static float LastBurstTime(const ParticleSystem& system);

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    // The target in the system's simulation space (particles of a local-space system move with it).
    Vector3 TargetInSimulationSpace() const;
    bool done_ = false;
};

}  // namespace th
