/*
 * Steers the live particles of a particle system toward a point by hand. Start sizes the working
 * buffer and works out when the last burst fires. After the delay, each Update copies the
 * particles out, moves or ends each one and writes them back, until the system is empty and the
 * object can go.
 */
#include "fx/ParticleMove.h"

#include <algorithm>
#include <span>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace th {

TH_COMPONENT(ParticleMove, endTrans, FlySpeed, DelayTime, testObj);

namespace {

// Shorter than this, a direction is no direction.
constexpr float kNoDirection = 0.00001f;

Vector3 Unit(Vector3 v) {
    float length = v.magnitude();
    return length <= kNoDirection ? Vector3::zero() : v / length;
}

}  // namespace

float ParticleMove::LastBurstTime(const ParticleSystem& system) {
    float last = 0.0f;
    for (const ParticleSystem::Burst& burst : system.emission.bursts) {
        // A repeating burst fires last at its final cycle; an endless one only at its first for sure.
        int repeats = std::max(0, burst.cycles - 1);
        // A burst at 1 s with 3 cycles 0.5 s apart fires last at 1 + 2 × 0.5 = 2 s.
        last = std::max(last, burst.time + static_cast<float>(repeats) * burst.interval);
    }
    return last;
}

void ParticleMove::Start() {
    _par = GetComponent<ParticleSystem>();
    if (_par) {
        _particles.resize(static_cast<size_t>(std::max(0, _par->main.maxParticles)));
        _lastBurstTime = LastBurstTime(*_par);
    }
    if (endTrans) _endPos = endTrans->position();
}

void ParticleMove::OnEnable() {
    if (endTrans) _endPos = endTrans->position();
}

Vector3 ParticleMove::TargetInSimulationSpace() const {
    return _par->simulationToWorldMatrix().inverse().MultiplyPoint3x4(_endPos);
}

void ParticleMove::Update() {
    if (done_ || !_par) return;
    ParticleSystem& system = *_par;
    if (system.time() < DelayTime) return;  // the burst plays normally first

    const Vector3 target = TargetInSimulationSpace();
    const float step = FlySpeed * Time::deltaTime();
    const int alive = system.GetParticles(std::span<Particle>(_particles));
    for (int i = 0; i < alive; ++i) {
        Particle& p = _particles[static_cast<size_t>(i)];
        Vector3 toTarget = target - p.position;
        // A particle within one step is put exactly on the target, as a full step would carry it
        // past. At speed 100 a 0.02 s frame gives a step of 2.
        if (toTarget.magnitude() <= step) {
            p.position = target;
            p.remainingLifetime = 0.0f;
            system.emission.rateMultiplier = 0.0f;  // the first arrival ends the emission
        } else {
            p.position = p.position + Unit(toTarget) * step;
        }
    }
    // The loop changed copies, so they have to be handed back to take effect.
    system.SetParticles(std::span<const Particle>(_particles), alive);

    // The time check keeps an empty gap between two bursts from ending the flight early.
    if (alive == 0 && system.time() > _lastBurstTime) {
        // Set before the callback, so no further Update can run it twice.
        done_ = true;
        if (_endCB) _endCB();
        Object::Destroy(gameObject());
    }
}

}  // namespace th
