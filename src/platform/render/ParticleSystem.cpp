/*
 * Simulates particle emitters on the CPU, from playback control down to the motion of single
 * particles. Enabled systems sit in a registry whose frame hook calls FrameStep, which scales the
 * frame time and passes it to Advance. Advance ages and moves the living particles, then lets
 * RunClock cut the remaining time into segments at the loop end, and EmitSegment turns each
 * segment into spawns. State, clock, burst counters and random generator are shared by these
 * steps, so playback calls mostly just set them and leave the work to the next Advance. Finish
 * closes a run once emission is off and no particle is left.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/time/Time.h"

namespace th {

namespace {

// Slack for comparing system times built from sums of frame times.
constexpr double kTimeEpsilon = 1e-6;
// A particle with less life than this left is dead (float rounding of the per-frame subtraction).
constexpr float kLifeEpsilon = 1e-5f;
// The shortest duration the clock accepts (a zero duration would never advance).
constexpr double kMinDuration = 0.05;
// Simulate fast-forwards in steps no longer than this, so motion stays close to frame-by-frame.
constexpr double kSimulateStep = 1.0 / 50.0;
constexpr float kGravity = 9.81f;

// Moves the state on by a fixed step and returns a scrambled copy of it, so even neighbouring or
// zero seeds give unrelated outputs. The caller's state is changed, which is what makes repeated
// calls differ.
uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The random device is read once, and later seeds are drawn from that one state. Systems that
// restart within the same frame therefore still get seeds of their own.
uint32_t AutoSeed() {
    static uint64_t state = std::random_device{}();
    return static_cast<uint32_t>(SplitMix(state));
}

}  // namespace

// The registry of systems to step each frame and the frame hook that steps them.
struct ParticleSystemDetail {
    // Holds plain pointers that it does not own: OnEnable adds a system and OnDisable takes it
    // out. Entries can be null while a step is running.
    std::vector<ParticleSystem*> systems;
    bool stepping = false;

    static ParticleSystemDetail& Get() {
        // Built on first use, so the hooks are registered exactly once. The object is never
        // deleted, which keeps the pointer captured by the hooks valid until the process ends.
        static ParticleSystemDetail* d = [] {
            auto* detail = new ParticleSystemDetail();
            Engine::AddFrameHook(
                Engine::Phase::AfterUpdate, [detail] { detail->StepAll(); }, true);
            Engine::AddResetHook([detail] { detail->systems.clear(); });
            return detail;
        }();
        return *d;
    }

    void Add(ParticleSystem* ps) {
        if (std::find(systems.begin(), systems.end(), ps) == systems.end()) systems.push_back(ps);
    }
    void Remove(ParticleSystem* ps) {
        auto it = std::find(systems.begin(), systems.end(), ps);
        if (it == systems.end()) return;
        // While stepping, the loop still walks the list: leave a hole and compact afterwards.
        if (stepping) {
            *it = nullptr;
        } else {
            systems.erase(it);
        }
    }
    void StepAll() {
        stepping = true;
        // Walks by index and reads the size anew each round, because a step may enable another
        // system and push_back can move the storage. A system added this way is stepped in the
        // same pass.
        for (size_t i = 0; i < systems.size(); ++i)
            if (ParticleSystem* ps = systems[i]) ps->FrameStep();
        stepping = false;
        std::erase(systems, nullptr);
    }
};

// With a start lifetime of 5 and 1.25 remaining the result is 0.75. A lifetime of zero counts as
// fully aged, which avoids the division, and the clamp covers particles handed in with more life
// left than they started with.
float Particle::normalizedAge() const {
    if (startLifetime <= 0.0f) return 1.0f;
    return Mathf::Clamp01(1.0f - remainingLifetime / startLifetime);
}

// Members not named here keep their in-class defaults, which is how the live state stays behind. A
// new settings module has to be added to this list, or copies will silently get its defaults.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Behaviour(other),
      main(other.main),
      emission(other.emission),
      shape(other.shape),
      sizeOverLifetime(other.sizeOverLifetime),
      colorOverLifetime(other.colorOverLifetime),
      rotationOverLifetime(other.rotationOverLifetime),
      limitVelocityOverLifetime(other.limitVelocityOverLifetime),
      randomSeed(other.randomSeed),
      useAutoRandomSeed(other.useAutoRandomSeed) {}

// Returns a copy, so callers may enable or disable systems while looping over it. Holes left
// during a running step are skipped.
std::vector<ParticleSystem*> ParticleSystem::allEnabled() {
    std::vector<ParticleSystem*> out;
    for (ParticleSystem* ps : ParticleSystemDetail::Get().systems)
        if (ps) out.push_back(ps);
    return out;
}

// --- lifecycle ---------------------------------------------------------------------------------

void ParticleSystem::Awake() {
    // Every system draws through a renderer: one is added with the system when it has none.
    if (!GetComponent<ParticleSystemRenderer>()) gameObject()->AddComponent<ParticleSystemRenderer>();
}

void ParticleSystem::OnEnable() {
    ParticleSystemDetail::Get().Add(this);
    // The state check leaves alone a system that something already started or paused before it was
    // enabled.
    if (main.playOnAwake && state_ == State::Stopped) PlaySelf();
}

void ParticleSystem::OnDisable() {
    ParticleSystemDetail::Get().Remove(this);
    // A hidden system starts over when shown again; no stop action (the object is already going).
    particles_.clear();
    // OnEnable only autoplays from Stopped, so this reset is what lets playOnAwake start the
    // system again.
    state_ = State::Stopped;
    emitting_ = false;
}

// --- playback ------------------------------------------------------------------------------------

std::vector<ParticleSystem*> ParticleSystem::SelfAndChildren(bool withChildren) const {
    if (!withChildren) return {const_cast<ParticleSystem*>(this)};
    std::vector<ParticleSystem*> out{const_cast<ParticleSystem*>(this)};
    for (Transform* child : transform()->children()) {
        // An inactive child is passed over together with everything below it.
        if (!child->gameObject()->activeSelf()) continue;
        auto below = child->gameObject()->GetComponentsInChildren<ParticleSystem>();
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* ps : SelfAndChildren(withChildren))
        ps->PlaySelf();
}

// Playing a system that is already emitting changes nothing, so repeated calls do not rewind it.
// One that is only playing out its last particles gets a new emission run while those particles
// live on.
void ParticleSystem::PlaySelf() {
    switch (state_) {
        case State::Stopped:
            Restart();
            break;
        case State::Paused:
            state_ = State::Playing;
            if (!emitting_) RestartEmission();
            break;
        case State::Playing:
            if (!emitting_) RestartEmission();
            break;
    }
}

// Asks for a new seed as well as a new clock; with a fixed seed this makes the random sequence
// begin again. Live particles are kept, so a caller that wants an empty start clears them first,
// as Simulate does.
void ParticleSystem::Restart() {
    RestartEmission();
    needsSeed_ = true;
    state_ = State::Playing;
}

// Rewinds the clock, the start delay and the burst counters without touching particles or random
// state. The emptied counter list is filled with zeros again by EmitSegment.
void ParticleSystem::RestartEmission() {
    time_ = 0.0;
    delayElapsed_ = 0.0;
    rateCarry_ = 0.0;
    burstsFired_.clear();
    emitting_ = true;
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    for (ParticleSystem* ps : SelfAndChildren(withChildren))
        ps->StopSelf(behavior);
}

// Clearing comes before the state check, so a stopped system can still be emptied. With particles
// left, the system keeps running and Advance calls Finish after the last one dies; with none left,
// the stop action runs right here.
void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
    if (state_ == State::Stopped) return;
    emitting_ = false;
    if (particles_.empty()) Finish();
}

void ParticleSystem::Pause(bool withChildren) {
    // Only a playing system is paused. Pausing a stopped one would make the next Play resume it
    // instead of restarting it.
    for (ParticleSystem* ps : SelfAndChildren(withChildren))
        if (ps->state_ == State::Playing) ps->state_ = State::Paused;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* ps : SelfAndChildren(withChildren))
        ps->particles_.clear();
}

// Drives Advance directly, so neither simulationSpeed nor the frame's delta time plays a part.
// Each system runs through its whole span before the next one begins.
void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
    for (ParticleSystem* ps : SelfAndChildren(withChildren)) {
        if (restart) ps->particles_.clear();
        // A stopped system has no clock to carry on from: it starts at 0 either way.
        if (restart || ps->state_ == State::Stopped) ps->Restart();
        // Advance ignores a system that is not playing, so a paused one has to be woken for the
        // fast-forward.
        ps->state_ = State::Playing;
        double left = std::max(0.0, static_cast<double>(seconds));
        while (left > 0.0 && ps->state_ == State::Playing) {
            // For 0.05 seconds the steps are 0.02, 0.02 and a last one of 0.01. The loop also ends
            // early when Advance finishes the system, which then stays stopped rather than paused.
            double step = std::min(left, kSimulateStep);
            ps->Advance(step);
            left -= step;
        }
        if (ps->state_ == State::Playing) ps->state_ = State::Paused;
    }
}

// Leaves emission off for a stopped system, so it plays only these particles and then finishes,
// stop action included. The particles are born with age 0 and first move in the next Advance.
void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    if (state_ == State::Stopped) {
        state_ = State::Playing;
        emitting_ = false;
    }
    for (int i = 0; i < count; ++i)
        SpawnParticle(0.0f);
}

// A paused system, or one still waiting for its start delay, counts as alive while its emission is
// on.
bool ParticleSystem::IsAlive(bool withChildren) const {
    for (ParticleSystem* ps : SelfAndChildren(withChildren))
        if (!ps->particles_.empty() || (ps->state_ != State::Stopped && ps->emitting_)) return true;
    return false;
}

// Moves only the clock and the burst counters; live particles, the start delay and the owed
// fraction of a particle stay as they are. A looping system wraps the value, so 12 seconds with a
// duration of 5 becomes 2.
void ParticleSystem::SetTime(float seconds) {
    double duration = std::max(static_cast<double>(main.duration), kMinDuration);
    double t = std::max(0.0, static_cast<double>(seconds));
    if (main.looping && t >= duration) t = std::fmod(t, duration);
    time_ = t;
    // Burst cycles strictly before the new time are done.
    burstsFired_.assign(emission.bursts.size(), 0);
    for (size_t i = 0; i < emission.bursts.size(); ++i) {
        const Burst& b = emission.bursts[i];
        double interval = std::max(static_cast<double>(b.interval), 1e-4);
        double first = b.time;
        if (t - kTimeEpsilon <= first) continue;
        // With a burst at 1, an interval of 0.5 and a seek to 2, the quotient is just under 2 and
        // rounds up to 2: the cycles at 1.0 and 1.5 are done, and the one at 2.0 still fires. The
        // cap keeps the value within int.
        int done = static_cast<int>(std::min(std::ceil((t - kTimeEpsilon - first) / interval), 1e9));
        burstsFired_[i] = b.cycles > 0 ? std::min(done, b.cycles) : done;
    }
}

// --- particles in and out ------------------------------------------------------------------------

int ParticleSystem::GetParticles(std::span<Particle> buffer) const {
    size_t n = std::min(buffer.size(), particles_.size());
    std::copy_n(particles_.begin(), n, buffer.begin());
    return static_cast<int>(n);
}

void ParticleSystem::SetParticles(std::span<const Particle> buffer, int count) {
    // A negative count takes the whole buffer, and a count beyond the buffer is cut to its size.
    // The next line also holds the result to maxParticles, reading a negative maximum as 0.
    size_t n = count < 0 ? buffer.size() : std::min(buffer.size(), static_cast<size_t>(count));
    n = std::min(n, static_cast<size_t>(std::max(main.maxParticles, 0)));
    particles_.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    float size = p.startSize;
    if (sizeOverLifetime.enabled && !sizeOverLifetime.size.empty())
        size *= sizeOverLifetime.size.Evaluate(p.normalizedAge());
    return size;
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    Color c = p.startColor;
    if (colorOverLifetime.enabled) c = c * colorOverLifetime.color.Evaluate(p.normalizedAge());
    return c;
}

Matrix4x4 ParticleSystem::simulationToWorldMatrix() const {
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) return Matrix4x4::identity();
    return transform()->localToWorldMatrix();
}

// Billboards have a single size, so the three axes are averaged: a scale of (1, 2, 3) gives 2.
// Absolute values keep a mirrored axis from cancelling out the others.
float ParticleSystem::sizeScale() const {
    if (main.scalingMode == ParticleSystemScalingMode::Shape) return 1.0f;
    Vector3 s = transform()->lossyScale();
    return (std::fabs(s.x) + std::fabs(s.y) + std::fabs(s.z)) / 3.0f;
}

ParticleSystemRenderer* ParticleSystem::renderer() const {
    return GetComponent<ParticleSystemRenderer>();
}

// --- simulation ----------------------------------------------------------------------------------

void ParticleSystem::FrameStep() {
    double dt = main.useUnscaledTime ? Time::unscaledDeltaTimeAsDouble() : Time::deltaTimeAsDouble();
    Advance(dt * std::max(0.0f, main.simulationSpeed));
}

// Living particles are handled before any are born, because newborns are already aged and moved to
// the end of this step by SpawnParticle and would otherwise be advanced twice.
void ParticleSystem::Advance(double dt) {
    if (state_ != State::Playing) return;
    dt = std::max(0.0, dt);
    // Existing particles first: age, drop the dead, move the rest.
    const auto fdt = static_cast<float>(dt);
    for (Particle& p : particles_)
        p.remainingLifetime -= fdt;
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= kLifeEpsilon; });
    for (Particle& p : particles_)
        Integrate(p, fdt);

    // The start delay holds the clock (and emission) after Play.
    double window = dt;
    double delay = std::max(0.0, static_cast<double>(main.startDelay));
    bool waiting = false;
    // With a delay of 0.03 and steps of 0.02, the first step is swallowed whole. The second waits
    // 0.01 and hands the other 0.01 to the clock, so the start does not slip to a frame boundary.
    if (delayElapsed_ < delay - kTimeEpsilon) {
        double wait = std::min(window, delay - delayElapsed_);
        delayElapsed_ += wait;
        window = std::max(0.0, window - wait);
        waiting = delayElapsed_ < delay - kTimeEpsilon;
    }
    if (!waiting) RunClock(window);
    if (!emitting_ && particles_.empty()) Finish();
}

// Moves the system clock on by `window` seconds, emitting along the way, looping at the duration.
void ParticleSystem::RunClock(double window) {
    const double duration = std::max(static_cast<double>(main.duration), kMinDuration);
    double used = 0.0;
    for (;;) {
        if (main.looping && time_ >= duration) {  // the duration was shortened under a running loop
            // A duration cut from 5 to 2 at time 4.5 continues at 0.5, with all bursts due again.
            time_ = std::fmod(time_, duration);
            burstsFired_.assign(emission.bursts.size(), 0);
        }
        double from = time_;
        double end = from + (window - used);
        if (from >= duration) {  // a one-shot system past its end keeps counting
            time_ = end;
            emitting_ = false;
            return;
        }
        bool reachesEnd = end >= duration - kTimeEpsilon;
        // An end within the tolerance is snapped to the duration, so `used` can come out slightly
        // above `window`. The next round then has an `end` just before `from`, and the max keeps
        // time from running backwards.
        double to = reachesEnd ? duration : std::max(end, from);
        // With a duration of 5, a time of 4.99 and a window of 0.02, this emits 4.99 to 5, then 0
        // to 0.01 in the next round with `used` at 0.01.
        if (emitting_) EmitSegment(from, to, used, window);
        used += to - from;
        if (!reachesEnd) {
            time_ = to;
            return;
        }
        if (!main.looping) {
            time_ = std::max(end, duration);
            emitting_ = false;
            return;
        }
        // Next loop: bursts start over.
        time_ = 0.0;
        burstsFired_.assign(emission.bursts.size(), 0);
    }
}

// Emits what falls in system time [from, to]; `offset` is how far into the frame's window `from` is.
void ParticleSystem::EmitSegment(double from, double to, double offset, double window) {
    if (!emission.enabled) return;
    // Gives the time from a birth at `t` to the end of the window. For a window of 0.02, an offset
    // of 0.01 and a birth 0.004 after `from`, the age is 0.006.
    auto ageAt = [&](double t) {
        double clamped = std::clamp(t, from, to);
        return static_cast<float>(std::max(0.0, window - (offset + (clamped - from))));
    };
    // The burst list may be edited during play: counters that still have a burst keep their value,
    // and added bursts start at 0.
    if (burstsFired_.size() != emission.bursts.size()) burstsFired_.resize(emission.bursts.size(), 0);
    const double duration = std::max(static_cast<double>(main.duration), kMinDuration);
    for (size_t i = 0; i < emission.bursts.size(); ++i) {
        const Burst& b = emission.bursts[i];
        double interval = std::max(static_cast<double>(b.interval), 1e-4);
        int& fired = burstsFired_[i];
        // The counter, not the time, decides whether a cycle is done, so one lying on the border
        // of two segments fires once. Cycles at or past the duration do not fire.
        while (b.cycles <= 0 || fired < b.cycles) {
            double at = static_cast<double>(b.time) + fired * interval;
            if (at >= duration || at > to + kTimeEpsilon) break;
            float age = ageAt(at);
            for (int k = 0; k < b.count && particleCount() < main.maxParticles; ++k)
                SpawnParticle(age);
            // Counted even when maxParticles cut the burst short, so missing particles are not
            // made up later.
            ++fired;
        }
    }
    double rate = static_cast<double>(emission.rateOverTime) * static_cast<double>(emission.rateMultiplier);
    if (rate <= 0.0) return;
    // Capped so an absurd rate cannot spin here (the system would be full long before).
    double owed = std::min(rateCarry_ + rate * (to - from), 1e9);
    // The small addition keeps a sum such as 0.9999999999 from losing its particle to rounding.
    // The carry can then fall just below zero, hence the max when it is stored.
    auto n = static_cast<int64_t>(std::floor(owed + 1e-9));
    for (int64_t k = 1; k <= n && particleCount() < main.maxParticles; ++k)
        SpawnParticle(ageAt(from + (static_cast<double>(k) - rateCarry_) / rate));
    rateCarry_ = std::max(0.0, owed - static_cast<double>(n));
}

// The order and number of random draws are part of the result: with a fixed seed, adding or moving
// a draw changes every particle after it.
void ParticleSystem::SpawnParticle(float age) {
    if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
    Particle p;
    p.startLifetime = main.startLifetime.Lerp(Random01());
    float speed = main.startSpeed.Lerp(Random01());
    p.startSize = main.startSize.Lerp(Random01());
    p.startColor = Color::Lerp(main.startColor.colorMin, main.startColor.colorMax, Random01());
    p.rotation = main.startRotation.Lerp(Random01());
    p.angularVelocity = rotationOverLifetime.angularVelocity.Lerp(Random01());

    // Emission point and direction in the emitter's local space.
    Vector3 pos, dir = Vector3::forward();
    if (shape.enabled) {
        float thickness = Mathf::Clamp01(shape.radiusThickness);
        float phi = Random01() * 2.0f * Mathf::PI;
        float u = Random01(), v = Random01();
        switch (shape.shapeType) {
            case ParticleSystemShapeType::Sphere:
            case ParticleSystemShapeType::Hemisphere: {
                // Picking z evenly spreads directions evenly over the sphere, where an evenly
                // picked polar angle would crowd them at the poles.
                float z = 2.0f * v - 1.0f;
                if (shape.shapeType == ParticleSystemShapeType::Hemisphere) z = std::fabs(z);
                float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
                dir = {ring * std::cos(phi), ring * std::sin(phi), z};
                // The cube root offsets the greater volume further out. With radius 2, thickness
                // 0.5 and u = 0.125, r is 2 * (0.5 + 0.5 * 0.5) = 1.5.
                float r = shape.radius * (1.0f - thickness + thickness * std::cbrt(u));
                pos = dir * r;
                break;
            }
            case ParticleSystemShapeType::Cone:
            case ParticleSystemShapeType::Circle: {
                // Uniform over the disc (or the ring that the thickness leaves).
                float inner = 1.0f - thickness;
                // At full thickness this is the square root of u, so u = 0.25 lands at half the
                // radius; at thickness 0 it is 1, the rim.
                float rn = std::sqrt(inner * inner + (1.0f - inner * inner) * u);
                Vector3 radial(std::cos(phi), std::sin(phi), 0.0f);
                pos = radial * (shape.radius * rn);
                if (shape.shapeType == ParticleSystemShapeType::Circle) {
                    dir = radial;
                } else {
                    // The tilt grows with the distance from the axis: at an angle of 25, a
                    // particle born halfway out leaves at 12.5 degrees.
                    float spread = shape.angle * Mathf::Deg2Rad * rn;
                    dir = radial * std::sin(spread) + Vector3::forward() * std::cos(spread);
                }
                break;
            }
            case ParticleSystemShapeType::Box: {
                pos = {(u - 0.5f) * shape.boxSize.x, (v - 0.5f) * shape.boxSize.y,
                       (Random01() - 0.5f) * shape.boxSize.z};
                break;
            }
        }
    }

    if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
        // World-space particles take the emitter's pose once, at birth, and do not follow it
        // afterwards. The full matrix lets scale stretch the speed, while the rotation alone keeps
        // it as set.
        const Matrix4x4& m = transform()->localToWorldMatrix();
        p.position = m.MultiplyPoint3x4(pos);
        p.velocity = main.scalingMode == ParticleSystemScalingMode::Hierarchy
                         ? m.MultiplyVector(dir) * speed
                         : transform()->rotation() * dir * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    p.remainingLifetime = p.startLifetime - age;
    if (p.remainingLifetime <= kLifeEpsilon) return;  // born and gone within the same frame
    if (age > 0.0f) Integrate(p, age);
    particles_.push_back(p);
}

// Velocity is updated before position, and the limit comes last, so the move uses a speed that
// already respects it.
void ParticleSystem::Integrate(Particle& p, float dt) const {
    if (main.gravityModifier != 0.0f) p.velocity += Gravity() * dt;
    if (limitVelocityOverLifetime.enabled) {
        // A drag of 0.5 over 0.02 seconds keeps 0.99 of the velocity. The floor at 0 stops strong
        // drag over a long step from reversing the motion.
        if (limitVelocityOverLifetime.drag > 0.0f)
            p.velocity = p.velocity * std::max(0.0f, 1.0f - limitVelocityOverLifetime.drag * dt);
        float limit = limitVelocityOverLifetime.limit;
        if (limit > 0.0f && p.velocity.sqrMagnitude() > limit * limit)
            p.velocity = p.velocity.normalized() * limit;
    }
    p.position += p.velocity * dt;
    if (rotationOverLifetime.enabled) p.rotation += p.angularVelocity * dt;
}

// Local particles are stored relative to the emitter, so the downward pull is converted into its
// space. Doing this on each call follows an emitter that turns.
Vector3 ParticleSystem::Gravity() const {
    Vector3 g(0.0f, -kGravity * main.gravityModifier, 0.0f);
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) return g;
    return transform()->InverseTransformVector(g);
}

void ParticleSystem::Finish() {
    // Set before the stop action, so whatever the action triggers already sees a stopped system.
    // It is also what ends the loop in Simulate.
    state_ = State::Stopped;
    emitting_ = false;
    switch (main.stopAction) {
        case ParticleSystemStopAction::None:
            break;
        case ParticleSystemStopAction::Disable:
            gameObject()->SetActive(false);
            break;
        case ParticleSystemStopAction::Destroy:
            Object::Destroy(gameObject());
            break;
    }
}

// xorshift64*, seeded from the system's seed (or a fresh one) at the first draw after a restart.
uint32_t ParticleSystem::NextRandom() {
    if (needsSeed_) {
        uint64_t s = useAutoRandomSeed ? AutoSeed() : randomSeed;
        // The lowest bit is forced on because a xorshift state of zero would yield zeros forever.
        rng_ = SplitMix(s) | 1u;
        needsSeed_ = false;
    }
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    return static_cast<uint32_t>((rng_ * 0x2545F4914F6CDD1Dull) >> 32);
}

float ParticleSystem::Random01() {
    // Keeps 24 bits, as many as a float holds exactly, and divides by 2^24. The largest result is
    // 16777215/16777216, so 1 is never returned.
    return static_cast<float>(NextRandom() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace th
