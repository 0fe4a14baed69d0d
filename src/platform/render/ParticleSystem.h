#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/render/Gradient.h"
#include "platform/tween/AnimationCurve.h"

namespace th {

class ParticleSystemRenderer;

// A start value picked once per particle: a constant, or uniformly between two constants.
struct MinMaxFloat {
    float constantMin = 0.0f;
    float constantMax = 0.0f;

    constexpr MinMaxFloat() = default;
    // Implicit, so `main.startSpeed = 3.0f;` reads naturally.
    constexpr MinMaxFloat(float constant) : constantMin(constant), constantMax(constant) {}
    constexpr MinMaxFloat(float min, float max) : constantMin(min), constantMax(max) {}

    constexpr float constant() const { return constantMax; }
    constexpr bool isRange() const { return constantMin != constantMax; }
    // The value at t in 0..1 between the two constants.
    constexpr float Lerp(float t) const { return constantMin + (constantMax - constantMin) * t; }
};

// A start colour: one colour, or a random blend between two.
struct MinMaxColor {
    Color colorMin = Color::white();
    Color colorMax = Color::white();

    constexpr MinMaxColor() = default;
    constexpr MinMaxColor(Color c) : colorMin(c), colorMax(c) {}
    constexpr MinMaxColor(Color min, Color max) : colorMin(min), colorMax(max) {}

    constexpr Color color() const { return colorMax; }
};

// Engine numbering, as effect files store them.
enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };
enum class ParticleSystemStopAction { None = 0, Disable = 1, Destroy = 2 };
// Hierarchy: the transform's whole scale (its parents' too) scales emission points, speeds and sizes.
// Shape: the scale moves the emission points only; speeds and sizes stay as set.
enum class ParticleSystemScalingMode { Hierarchy = 0, Shape = 2 };
enum class ParticleSystemShapeType { Sphere = 0, Hemisphere = 2, Cone = 4, Box = 5, Circle = 10 };

// One live particle, in the system's simulation space (world space, or the emitter's local space).
struct Particle {
    Vector3 position;
    Vector3 velocity;  // units per second
    float startLifetime = 0.0f;
    float remainingLifetime = 0.0f;  // the particle dies when this reaches 0
    float startSize = 1.0f;
    Color startColor = Color::white();
    float rotation = 0.0f;         // degrees, clockwise as the viewer sees it
    float angularVelocity = 0.0f;  // degrees per second (applied by rotationOverLifetime)

    float age() const { return startLifetime - remainingLifetime; }
    // 0 at birth, 1 at death.
    float normalizedAge() const;
};

// An emitter of short-lived billboard particles, simulated on the CPU once per frame (after Update)
// and drawn by the ParticleSystemRenderer on the same object (added with the system when missing).
//
// The settings are plain module structs, as effect files describe them. Time runs from 0 at Play;
// a looping system wraps it at `main.duration`, a one-shot system stops emitting there and stops
// playing once its last particle has died. Particles born during a frame are aged by the part of the
// frame after their birth, so a particle born at system time t with lifetime L dies exactly when the
// system time reaches t + L.
class ParticleSystem : public Behaviour {
public:
    struct MainModule {
        float duration = 5.0f;
        bool looping = true;
        float startDelay = 0.0f;  // seconds after Play before time starts
        MinMaxFloat startLifetime = 5.0f;
        MinMaxFloat startSpeed = 5.0f;
        MinMaxFloat startSize = 1.0f;
        MinMaxColor startColor;
        MinMaxFloat startRotation = 0.0f;  // degrees
        float gravityModifier = 0.0f;      // times 9.81 units/s² downwards in world space
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        ParticleSystemScalingMode scalingMode = ParticleSystemScalingMode::Hierarchy;
        float simulationSpeed = 1.0f;
        bool useUnscaledTime = false;
        bool playOnAwake = true;  // plays whenever the object is enabled
        int maxParticles = 1000;
        ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
    };

    // `count` particles at `time`, then again every `interval` seconds, `cycles` times in all
    // (0 = every interval for as long as the system emits).
    struct Burst {
        float time = 0.0f;
        int count = 30;
        int cycles = 1;
        float interval = 0.01f;
    };

    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;   // particles per second
        float rateMultiplier = 1.0f;  // scales rateOverTime; bursts are not scaled
        std::vector<Burst> bursts;
    };

    // Where particles start and which way they go, in the emitter's local space. Sphere and
    // hemisphere (towards +z): outwards from the centre; cone: from a disc of `radius` in the XY plane
    // along +z, spreading up to `angle` degrees at the rim; box: anywhere in `boxSize`, along +z;
    // circle: from a disc in the XY plane, outwards. Disabled: from the origin along +z.
    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float radius = 1.0f;
        float radiusThickness = 1.0f;  // 1 = the whole volume, 0 = the surface / rim only
        float angle = 25.0f;
        Vector3 boxSize{1.0f, 1.0f, 1.0f};
    };

    // The size multiplier over the particle's normalized age (0..1).
    struct SizeOverLifetimeModule {
        bool enabled = false;
        AnimationCurve size;
    };

    // Multiplies the start colour over the particle's normalized age.
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Gradient color;
    };

    struct RotationOverLifetimeModule {
        bool enabled = false;
        MinMaxFloat angularVelocity = 45.0f;  // degrees per second, picked per particle
    };

    // Slows particles down: `drag` is the fraction of speed lost per second, and speed never exceeds
    // `limit` (0 = no limit).
    struct LimitVelocityOverLifetimeModule {
        bool enabled = false;
        float drag = 0.0f;
        float limit = 0.0f;
    };

    ParticleSystem() = default;
    // A copy has the settings but none of the live state: it starts stopped and empty.
    ParticleSystem(const ParticleSystem& other);

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    SizeOverLifetimeModule sizeOverLifetime;
    ColorOverLifetimeModule colorOverLifetime;
    RotationOverLifetimeModule rotationOverLifetime;
    LimitVelocityOverLifetimeModule limitVelocityOverLifetime;
    // With useAutoRandomSeed off every restart replays the same particles from randomSeed.
    uint32_t randomSeed = 0;
    bool useAutoRandomSeed = true;

    // Playback. The `withChildren` variants also act on the systems of active child objects.
    // Play starts a stopped system from time 0, resumes a paused one and restarts emission of one
    // that is stopping.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Fast-forwards by `seconds` (from time 0 with `restart`), then leaves the system paused.
    void Simulate(float seconds, bool withChildren = true, bool restart = true);
    // Spawns `count` particles now at the emitter (a stopped system starts playing them out).
    void Emit(int count);
    // Whether there are live particles or the system will still emit.
    bool IsAlive(bool withChildren = true) const;

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    // Playback position in seconds (wraps within the duration when looping).
    float time() const { return static_cast<float>(time_); }
    // Seeks: bursts before the new time count as done, those after it are still to come.
    void SetTime(float seconds);

    // Copies up to buffer.size() live particles into the buffer; returns how many.
    int GetParticles(std::span<Particle> buffer) const;
    // Replaces the live particles with the first `count` of the buffer (all of it when negative).
    // Particles given no remaining lifetime are gone at the next simulation step.
    void SetParticles(std::span<const Particle> buffer, int count = -1);
    // Read-only view of the live particles (for drawing).
    const std::vector<Particle>& particles() const { return particles_; }

    // Size and colour of a particle now, with the over-lifetime modules applied (sizes before the
    // hierarchy scale, see sizeScale).
    float CurrentSize(const Particle& p) const;
    Color CurrentColor(const Particle& p) const;
    // Maps simulation-space positions to world space (identity for world-space systems).
    Matrix4x4 simulationToWorldMatrix() const;
    // What the transform's scale does to particle sizes (1 in Shape scaling).
    float sizeScale() const;

    // The renderer on the same object, if any.
    ParticleSystemRenderer* renderer() const;

    // Active and enabled systems, in the order they were enabled.
    static std::vector<ParticleSystem*> allEnabled();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool receivesUpdates() const override { return false; }

private:
    enum class State { Stopped, Playing, Paused };
    friend struct ParticleSystemDetail;

    std::vector<ParticleSystem*> SelfAndChildren(bool withChildren) const;
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    void Restart();
    void RestartEmission();
    void FrameStep();
    void Advance(double dt);
    void RunClock(double window);
    void EmitSegment(double from, double to, double offset, double window);
    void SpawnParticle(float age);
    void Integrate(Particle& p, float dt) const;
    Vector3 Gravity() const;
    void Finish();
    uint32_t NextRandom();
    float Random01();

    State state_ = State::Stopped;
    bool emitting_ = false;
    double time_ = 0.0;
    double delayElapsed_ = 0.0;
    double rateCarry_ = 0.0;  // fraction of a particle owed by rateOverTime
    std::vector<int> burstsFired_;
    uint64_t rng_ = 0;
    bool needsSeed_ = true;
    std::vector<Particle> particles_;
};

}  // namespace th
