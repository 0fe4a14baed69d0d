/*
 * Tests a particle system by running exact numbers of frames at 60 a second and comparing particle
 * counts, clocks and particle data with values worked out by hand. Make() supplies a quiet system,
 * a test switches on one feature, Frames() or Simulate() advances it, and Live() copies out the
 * particles. Later tests feed edited particles back in, compare seeded runs, and inspect the quads
 * the renderer builds. Engine::Reset() separates scenarios within a test, so pointers obtained
 * before it are not used afterwards. Settings have to be in place before the first frame that
 * should see them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Ptr.h"
#include "platform/render/Gradient.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/ProceduralSprites.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

using namespace th;

namespace {

// Systems start from plain settings: a still point emitter with long-lived particles and no rate, so
// each test turns on only what it looks at. The engine runs its fixed 60 fps clock.
class ParticleSystemTest : public test::EngineFixture {
protected:
    // With the shape off, particles are born at the emitter's origin and fly along +z. The
    // lifetime of 100 s outlasts the tests that leave it alone, so there the particle count equals
    // the number emitted.
    ParticleSystem* Make(const char* name = "Effect", uint32_t seed = 7) {
        GameObject* go = GameObject::Create(name);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main.startLifetime = 100.0f;
        ps->main.startSpeed = 0.0f;
        ps->emission.rateOverTime = 0.0f;
        ps->shape.enabled = false;
        ps->useAutoRandomSeed = false;
        ps->randomSeed = seed;
        return ps;
    }
    static std::vector<Particle> Live(const ParticleSystem& ps) {
        // Room for maxParticles means nothing is cut off; the buffer is then trimmed to the number
        // returned. The tests rely on the order, with the oldest particle first.
        std::vector<Particle> buffer(static_cast<size_t>(ps.main.maxParticles));
        buffer.resize(static_cast<size_t>(ps.GetParticles(buffer)));
        return buffer;
    }
};

void ExpectSameParticles(const std::vector<Particle>& a, const std::vector<Particle>& b) {
    // Must stop here on different sizes, because the loop indexes both lists by the length of the
    // first.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position) << i;
        EXPECT_EQ(a[i].velocity, b[i].velocity) << i;
        EXPECT_FLOAT_EQ(a[i].remainingLifetime, b[i].remainingLifetime) << i;
        EXPECT_FLOAT_EQ(a[i].startSize, b[i].startSize) << i;
        EXPECT_EQ(a[i].startColor, b[i].startColor) << i;
    }
}

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

// --- emission ------------------------------------------------------------------------------------

TEST_F(ParticleSystemTest, RateOverTimeEmitsExactCountsScaledByTheMultiplier) {
    struct Case {
        float rate, multiplier;
        int frames, expected;
    };
    const Case cases[] = {
        {10, 1, 5, 0},      // the first particle is due at 0.1 s
        {10, 1, 6, 1},      // ... and arrives on the frame that reaches it
        {10, 1, 30, 5},     //
        {10, 1, 60, 10},    //
        {10, 0.5f, 60, 5},  // the multiplier scales the rate
        {10, 0, 60, 0},     // and stops it
        {90, 1, 60, 90},    // more than one per frame
        {7, 1, 120, 14},    //
    };
    for (const Case& c : cases) {
        // Each row starts with a new engine, so its frame count is also the age of its system.
        Engine::Reset();
        ParticleSystem* ps = Make();
        ps->emission.rateOverTime = c.rate;
        // The expected count is rate * multiplier * frames / 60, rounded down. At 90 per second
        // that is 1.5 a frame, so the fraction has to be carried over to the next frame.
        ps->emission.rateMultiplier = c.multiplier;
        Frames(c.frames);
        EXPECT_EQ(ps->particleCount(), c.expected) << c.rate << " x" << c.multiplier << " over " << c.frames;
    }
}

TEST_F(ParticleSystemTest, BurstsFireTheirCyclesAndRepeatEachLoop) {
    ParticleSystem* ps = Make();
    ps->main.duration = 1.0f;
    ps->emission.rateMultiplier = 0.0f;  // bursts are not scaled by the rate multiplier
    // A burst is given as time, count, cycles and interval. The second one fires 3 particles at
    // 0.1, 0.35, 0.6 and 0.85 s, so a full loop adds 2 + 4 * 3 = 14.
    ps->emission.bursts = {{0.0f, 2, 1, 0.01f}, {0.1f, 3, 4, 0.25f}};
    const std::pair<int, int> expected[] = {
        {1, 2},    // the burst at 0 on the first frame
        {5, 2},    // 0.083 s
        {6, 5},    // 0.1 s: first cycle of the second burst
        {21, 8},   // 0.35 s
        {50, 11},  // 0.6 and ... not yet 0.85
        {51, 14},  // 0.85 s: the fourth and last cycle
        {60, 16},  // 1.0 s: the next loop starts with the burst at 0 again
        {61, 16},  //
        {66, 19},  // 1.1 s
    };
    int frame = 0;
    for (auto [at, count] : expected) {
        // The table holds absolute frames, so only the difference from the previous row is run.
        Frames(at - frame);
        frame = at;
        EXPECT_EQ(ps->particleCount(), count) << "frame " << at;
    }
}

TEST_F(ParticleSystemTest, EndlessBurstCyclesAndMaxParticlesCap) {
    ParticleSystem* ps = Make();
    ps->main.maxParticles = 25;
    ps->emission.bursts = {{0.0f, 4, 0, 0.1f}};  // every 0.1 s for as long as it emits
    Frames(19);                                  // 0.0 ... 0.3 s: four cycles
    EXPECT_EQ(ps->particleCount(), 16);
    Frames(60);
    // By 79 frames 14 cycles have asked for 56 particles, but the cap holds at 25.
    EXPECT_EQ(ps->particleCount(), 25);
    // Emitting by hand obeys the same cap.
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 25);
}

// --- lifetimes and playback ---------------------------------------------------------------------

TEST_F(ParticleSystemTest, LifetimesExpireExactlyOnSystemTime) {
    ParticleSystem* ps = Make();
    ps->main.startLifetime = 0.5f;
    ps->emission.bursts = {{0.0f, 5, 1, 0.01f}};
    // After 29 frames the burst from time 0 has one frame of its 0.5 s left.
    Frames(29);
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_NEAR(Live(*ps)[0].remainingLifetime, 1.0f / 60.0f, 1e-5f);
    Frames(1);  // system time 0.5
    EXPECT_EQ(ps->particleCount(), 0);

    // Rate-born particles live exactly their lifetime too: at 2 s those born at 1.8, 1.9 and 2.0.
    Engine::Reset();
    ps = Make();
    ps->main.startLifetime = 0.25f;
    ps->emission.rateOverTime = 10.0f;
    // A particle born at 1.7 s ended at 1.95 s, while the one from 1.8 s still has 0.05 s to go at
    // 2 s.
    Frames(120);
    std::vector<Particle> live = Live(*ps);
    ASSERT_EQ(live.size(), 3u);
    EXPECT_NEAR(live[0].remainingLifetime, 0.05f, 1e-4f);
    EXPECT_NEAR(live[2].remainingLifetime, 0.25f, 1e-4f);
}

TEST_F(ParticleSystemTest, OneShotSystemStopsAfterItsDurationAndLastParticle) {
    ParticleSystem* ps = Make("Kept");
    ParticleSystem* removed = Make("Removed");
    for (ParticleSystem* s : {ps, removed}) {
        s->main.looping = false;
        s->main.duration = 1.0f;
        s->main.startLifetime = 1.5f;
        s->emission.bursts = {{0.0f, 3, 1, 0.01f}};
    }
    // Differs from the other system only in its stop action, so the two can be compared on the
    // same frames.
    removed->main.stopAction = ParticleSystemStopAction::Destroy;
    // Ptr compares equal to null once its object is destroyed, whereas the raw pointer would
    // dangle. From here on the removed system is checked only through it.
    Ptr<GameObject> object(removed->gameObject());
    Frames(60);
    // At 1 s the emission is over, but particles with 1.5 s of life keep the system playing.
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FLOAT_EQ(ps->time(), 1.0f);
    Frames(29);
    // Past the duration the clock keeps counting while particles live.
    EXPECT_NEAR(ps->time(), 89.0f / 60.0f, 1e-5f);
    EXPECT_TRUE(ps->isPlaying());
    // Frame 90 is 1.5 s: the last particles die, the system stops, and the stop action runs in the
    // same frame.
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_TRUE(ps->gameObject()->activeSelf());
    EXPECT_TRUE(object == nullptr) << "the stop action removes the effect at the end of the frame";
    // Playing again starts a new run from time 0.
    ps->Play();
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 3);
    EXPECT_NEAR(ps->time(), 1.0f / 60.0f, 1e-6f);
}

TEST_F(ParticleSystemTest, StopWithAndWithoutClearPauseAndPlayAgain) {
    ParticleSystem* ps = Make();
    ps->main.startLifetime = 1.0f;
    ps->emission.rateOverTime = 10.0f;
    Frames(30);
    ASSERT_EQ(ps->particleCount(), 5);

    ps->Stop(true, ParticleSystemStopBehavior::StopEmitting);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "playing out the live particles";
    // Now at 66 frames, or 1.1 s, the particle born at 0.1 s has used up its life of 1 s.
    Frames(36);
    EXPECT_EQ(ps->particleCount(), 4) << "no new particles; the first one (born at 0.1 s) has died";
    // At 1.5 s the last particle, born at 0.5 s, is gone too, and only then does the system count
    // as stopped.
    Frames(24);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());

    ps->Play();
    // Playing after a stop starts at 0, unlike playing after a pause further down, which carries
    // on.
    EXPECT_FLOAT_EQ(ps->time(), 0.0f);
    Frames(30);
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Pause();
    EXPECT_TRUE(ps->isPaused());
    float pausedAt = ps->time();
    std::vector<Particle> frozen = Live(*ps);
    Frames(30);
    EXPECT_FLOAT_EQ(ps->time(), pausedAt);
    ExpectSameParticles(Live(*ps), frozen);
    ps->Play();  // resumes
    Frames(6);
    // 30 frames before the pause and 6 after it make 0.6 s, when the sixth particle is due. The 30
    // paused frames do not count.
    EXPECT_EQ(ps->particleCount(), 6);

    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    Frames(10);
    EXPECT_EQ(ps->particleCount(), 0);

    // Clear keeps playing; Emit on a stopped system plays the particles out without emitting.
    ps->Play();
    Frames(30);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isEmitting());
    ps->Stop();
    // The system has stopped and holds no particles, so these three alone set it playing again.
    ps->Emit(3);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    Frames(60);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, ChildrenFollowPlayStopAndClear) {
    ParticleSystem* parent = Make("Parent");
    GameObject* childGo = GameObject::Create("Child", parent->transform());
    // Added without Make(), so the child keeps its default settings apart from the rate.
    auto* child = childGo->AddComponent<ParticleSystem>();
    child->emission.rateOverTime = 60.0f;
    Frames(10);
    ASSERT_GT(child->particleCount(), 0);
    // The first argument decides whether children are included; with false the child goes on
    // emitting.
    parent->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(child->isEmitting());
    parent->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(child->isStopped());
    EXPECT_EQ(child->particleCount(), 0);
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    Frames(10);
    // The parent's own rate is 0, so only the child shows that Play() reached it: 60 per second
    // over 10 frames gives 10.
    EXPECT_EQ(parent->particleCount(), 0);
    EXPECT_EQ(child->particleCount(), 10);
    // A child that is switched off is left alone.
    childGo->SetActive(false);
    parent->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    // The switched-off child does not count as alive, although the question includes children.
    EXPECT_FALSE(parent->IsAlive(true));
    childGo->SetActive(true);
    EXPECT_TRUE(parent->IsAlive(true)) << "the child plays on awake again";
}

TEST_F(ParticleSystemTest, PlayOnAwakeDisableAndCopies) {
    ParticleSystem* ps = Make();
    ps->emission.rateOverTime = 60.0f;
    Frames(10);
    ASSERT_EQ(ps->particleCount(), 10);
    // Hiding clears; showing again starts over.
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    // Frames that pass while the object is hidden neither emit nor move the clock, as the checks
    // after reactivation show.
    Frames(5);
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FLOAT_EQ(ps->time(), 0.0f);
    Frames(2);
    EXPECT_EQ(ps->particleCount(), 2);

    // A copy has the settings and its own renderer, not the live particles; it plays on its own.
    ps->renderer()->spriteKey = "star";
    GameObject* copy = Instantiate(ps->gameObject());
    auto* clone = copy->GetComponent<ParticleSystem>();
    ASSERT_NE(clone, nullptr);
    // Adding a system also adds its renderer, so a copy that brought one along could end up with
    // two.
    EXPECT_EQ(copy->GetComponents<ParticleSystemRenderer>().size(), 1u);
    EXPECT_EQ(clone->renderer()->spriteKey, "star");
    EXPECT_FLOAT_EQ(clone->emission.rateOverTime, 60.0f);
    EXPECT_EQ(clone->particleCount(), 0);
    EXPECT_TRUE(clone->isPlaying());
    Frames(3);
    EXPECT_EQ(clone->particleCount(), 3);

    // Without playOnAwake nothing runs until Play.
    Engine::Reset();
    GameObject* go = GameObject::Create("Quiet");
    // The object is switched off first, so that playOnAwake can be cleared before the system
    // wakes.
    go->SetActive(false);
    auto* quiet = go->AddComponent<ParticleSystem>();
    quiet->main.playOnAwake = false;
    go->SetActive(true);
    Frames(30);
    EXPECT_TRUE(quiet->isStopped());
    EXPECT_EQ(quiet->particleCount(), 0);
}

// --- time ----------------------------------------------------------------------------------------

TEST_F(ParticleSystemTest, TimeWrapsSeeksAndFollowsItsClock) {
    ParticleSystem* ps = Make();
    ps->main.duration = 2.0f;
    ps->emission.bursts = {{0.5f, 1, 1, 0.01f}, {1.5f, 10, 1, 0.01f}};
    Frames(90);
    EXPECT_NEAR(ps->time(), 1.5f, 1e-6f);
    // At 1.5 s both bursts have fired once, 1 + 10.
    EXPECT_EQ(ps->particleCount(), 11);
    Frames(60);
    // 150 frames are 2.5 s, which wraps to 0.5 s in a 2 s loop, where the first burst fires again.
    EXPECT_NEAR(ps->time(), 0.5f, 1e-6f);
    EXPECT_EQ(ps->particleCount(), 12);

    // Seeking past a burst skips it; seeking back before it lets it fire again.
    ps->Clear();
    ps->SetTime(1.6f);
    // From 1.6 s the clock reaches 1.8 s, with both burst times behind it and the loop's end still
    // ahead.
    Frames(12);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->SetTime(1.4f);
    // Six frames from 1.4 s arrive at 1.5 s, when the burst of 10 is due.
    Frames(6);
    EXPECT_EQ(ps->particleCount(), 10);
    // Shortening the duration under a running loop wraps the clock instead of ending the loop.
    ps->main.duration = 1.0f;
    Frames(1);
    EXPECT_TRUE(ps->isEmitting());
    // The clock stood at 1.5 s, which is 0.5 s in a loop of 1 s, and then advanced by one frame.
    EXPECT_NEAR(ps->time(), 0.5f + 1.0f / 60.0f, 1e-5f);

    // Simulation speed and unscaled time.
    Engine::Reset();
    ParticleSystem* fast = Make("Fast");
    fast->main.simulationSpeed = 2.0f;
    ParticleSystem* unscaled = Make("Unscaled");
    unscaled->main.useUnscaledTime = true;
    ParticleSystem* scaled = Make("Scaled");
    Frames(30);
    // Half a second at double speed is one second of system time.
    EXPECT_NEAR(fast->time(), 1.0f, 1e-6f);
    // With the time scale at 0 only the unscaled system moves, from 0.5 to 1 s, while the scaled
    // one stays at 0.5.
    Time::SetTimeScale(0.0f);
    Frames(30);
    Time::SetTimeScale(1.0f);
    EXPECT_NEAR(unscaled->time(), 1.0f, 1e-6f);
    EXPECT_NEAR(scaled->time(), 0.5f, 1e-6f);

    // The start delay holds the clock.
    Engine::Reset();
    ParticleSystem* late = Make("Late");
    late->main.startDelay = 0.5f;
    late->emission.bursts = {{0.0f, 4, 1, 0.01f}};
    Frames(29);
    EXPECT_EQ(late->particleCount(), 0);
    EXPECT_FLOAT_EQ(late->time(), 0.0f);
    // The 30th frame reaches the delay of 0.5 s and fires the burst at time 0 on that same frame.
    Frames(1);
    EXPECT_EQ(late->particleCount(), 4);
    Frames(30);
    EXPECT_NEAR(late->time(), 0.5f, 1e-6f);
}

TEST_F(ParticleSystemTest, SimulateFastForwardsAndPauses) {
    ParticleSystem* ps = Make();
    ps->main.startLifetime = 0.5f;
    ps->main.startSpeed = 2.0f;
    ps->emission.rateOverTime = 10.0f;
    ps->Simulate(1.0f);
    EXPECT_TRUE(ps->isPaused());
    EXPECT_NEAR(ps->time(), 1.0f, 1e-6f);
    std::vector<Particle> live = Live(*ps);
    ASSERT_EQ(live.size(), 5u);  // born at 0.6 ... 1.0
    // Along +z at 2 units per second for their age.
    EXPECT_NEAR(live[0].position.z, 2.0f * 0.4f, 1e-4f);
    EXPECT_NEAR(live[4].position.z, 0.0f, 1e-4f);
    // Simulate() leaves the system paused, so ordinary frames must not change anything.
    Frames(10);
    ExpectSameParticles(Live(*ps), live);

    // The last argument turns off the restart: 0.25 s is added to the 1 s already simulated.
    ps->Simulate(0.25f, true, false);  // carries on
    EXPECT_NEAR(ps->time(), 1.25f, 1e-6f);
    ps->Simulate(0.25f);  // from the start again
    EXPECT_NEAR(ps->time(), 0.25f, 1e-6f);
    // Of a fresh 0.25 s at 10 per second, the births at 0.1 and 0.2 s have happened.
    EXPECT_EQ(ps->particleCount(), 2);
    ps->Play();
    // Playing resumes at 0.25 s, and 45 frames add 0.75 s.
    Frames(45);
    EXPECT_NEAR(ps->time(), 1.0f, 1e-5f);
    EXPECT_EQ(ps->particleCount(), 5);
}

// --- particles in and out ------------------------------------------------------------------------

TEST_F(ParticleSystemTest, GetAndSetParticlesRoundTripAndSteerTheSimulation) {
    ParticleSystem* ps = Make();
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps->main.startLifetime = 10.0f;
    ps->emission.bursts = {{0.0f, 4, 1, 0.01f}};
    Frames(1);
    std::vector<Particle> buffer(2);
    EXPECT_EQ(ps->GetParticles(buffer), 2) << "a short buffer gets what fits";
    buffer.assign(16, Particle{});
    ASSERT_EQ(ps->GetParticles(buffer), 4);
    // Writing back unchanged data must alter nothing; the real edits follow only after that.
    ps->SetParticles(buffer, 4);
    ExpectSameParticles(Live(*ps), {buffer.begin(), buffer.begin() + 4});

    // Move two, stop one, kill one: the next step carries on from what was written.
    buffer[0].position = {1, 2, 3};
    buffer[0].velocity = {6, 0, 0};
    buffer[1].position = {-1, 0, 0};
    buffer[2].remainingLifetime = 0.0f;
    buffer[3].velocity = {0, 0, 0};
    ps->SetParticles(buffer, 4);
    // Setting a particle's life to 0 does not remove it at once; the next simulation step does.
    EXPECT_EQ(ps->particleCount(), 4);
    Frames(1);
    std::vector<Particle> live = Live(*ps);
    ASSERT_EQ(live.size(), 3u);
    // One frame at 6 units per second moves it by 0.1, from 1 to 1.1.
    EXPECT_EQ(live[0].position, Vector3(1.1f, 2, 3));
    EXPECT_EQ(live[1].position, Vector3(-1, 0, 0));

    // The flight the game's star effects make: each frame every particle moves towards a target and
    // lands there; a landed one has no life left and the rate multiplier goes to zero.
    Engine::Reset();
    ps = Make();
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps->emission.rateOverTime = 60.0f;
    ps->emission.bursts = {{0.0f, 6, 1, 0.01f}};
    const Vector3 target(3, 4, 0);
    const float speed = 11.0f;
    // Sized for the maximum, because a shorter buffer would leave some particles unsteered.
    std::vector<Particle> flight(static_cast<size_t>(ps->main.maxParticles));
    int frames = 0, landed = 0;
    // The limit keeps a flight that never ends from hanging the test.
    while (frames < 120) {
        Frames(1);
        ++frames;
        int n = ps->GetParticles(flight);
        // No particles alone is not enough to finish, since the rate could still produce more; the
        // multiplier has to be 0 as well.
        if (n == 0 && ps->emission.rateMultiplier == 0.0f) break;
        float step = speed * Time::deltaTime();
        for (int i = 0; i < n; ++i) {
            Particle& p = flight[static_cast<size_t>(i)];
            Vector3 d = target - p.position;
            // Within one step of about 0.183 the particle snaps to the target, as a full step
            // would overshoot it.
            if (d.magnitude() <= step) {
                p.position = target;
                // Without life it is gone before the next GetParticles(), so each landing is
                // counted once.
                p.remainingLifetime = 0.0f;
                ps->emission.rateMultiplier = 0.0f;
                ++landed;
            } else {
                p.position += d.normalized() * step;
            }
        }
        // Both moved and landed particles take effect only when written back; until then the edits
        // exist only in the buffer.
        ps->SetParticles(flight, n);
    }
    // 5 units at 11 per second take 28 frames: the burst lands on frame 28, which stops the rate
    // after its 28th particle; that one lands on frame 55 and is gone on frame 56.
    EXPECT_EQ(landed, 6 + 28);
    // 5 / 0.183 is about 27.3, which rounds up to 28 steps. The last particle appears on frame 28,
    // lands 27 frames later, and the loop finds nothing left on frame 56.
    EXPECT_EQ(frames, 56);
    EXPECT_EQ(ps->particleCount(), 0);
}

// --- randomness ----------------------------------------------------------------------------------

TEST_F(ParticleSystemTest, SeededSystemsAreDeterministic) {
    // Puts lifetime, speed, size, colour and direction under the random generator, so a difference
    // in any draw becomes visible.
    auto configure = [](ParticleSystem* ps) {
        ps->main.startLifetime = MinMaxFloat(1.0f, 3.0f);
        ps->main.startSpeed = MinMaxFloat(1.0f, 4.0f);
        ps->main.startSize = MinMaxFloat(0.2f, 0.8f);
        ps->main.startColor = MinMaxColor(Color::red(), Color::blue());
        ps->shape.enabled = true;
        ps->shape.shapeType = ParticleSystemShapeType::Sphere;
        ps->emission.rateOverTime = 40.0f;
    };
    ParticleSystem* a = Make("A", 1234);
    ParticleSystem* b = Make("B", 1234);
    ParticleSystem* c = Make("C", 99);
    for (ParticleSystem* ps : {a, b, c})
        configure(ps);
    Frames(30);
    std::vector<Particle> first = Live(*a);
    // 40 per second for half a second gives 20, and the shortest life of 1 s lets none of them
    // die.
    ASSERT_EQ(first.size(), 20u);
    ExpectSameParticles(first, Live(*b));
    std::vector<Particle> other = Live(*c);
    ASSERT_EQ(other.size(), 20u);
    EXPECT_NE(first[0].position, other[0].position);
    // Values are spread over their ranges, not stuck at one end.
    float minSpeed = 10, maxSpeed = 0;
    // The starting values 10 and 0 lie outside the speed range of 1 to 4, so the first particle
    // replaces both.
    for (const Particle& p : first) {
        minSpeed = std::min(minSpeed, p.velocity.magnitude());
        maxSpeed = std::max(maxSpeed, p.velocity.magnitude());
        EXPECT_GE(p.startSize, 0.2f);
        EXPECT_LE(p.startSize, 0.8f);
    }
    // Speeds in both the lowest and the highest third of the range must occur among the 20.
    EXPECT_LT(minSpeed, 2.0f);
    EXPECT_GT(maxSpeed, 3.0f);

    // A restart replays the same particles; an automatic seed does not.
    a->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    a->Play();
    Frames(30);
    ExpectSameParticles(Live(*a), first);
    a->useAutoRandomSeed = true;
    // Clearing ends the old run, so that Play() begins a new one in which the automatic seed can
    // take effect.
    a->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    a->Play();
    Frames(30);
    EXPECT_NE(Live(*a)[0].position, first[0].position);
}

// --- shape, space and motion --------------------------------------------------------------------

TEST_F(ParticleSystemTest, ShapesPlaceAndAimParticles) {
    ParticleSystem* ps = Make();
    ps->shape.enabled = true;
    ps->main.startSpeed = 1.0f;
    auto emit = [&](ParticleSystemShapeType type) {
        ps->Clear();
        ps->shape.shapeType = type;
        // No frame runs after emitting, so Live() shows the particles at their birth places with
        // their launch velocities.
        ps->Emit(50);
        return Live(*ps);
    };
    ps->shape.radius = 2.0f;
    // A thickness of 0 uses only the surface, which makes every distance exactly the radius of 2.
    ps->shape.radiusThickness = 0.0f;
    for (const Particle& p : emit(ParticleSystemShapeType::Sphere)) {
        EXPECT_NEAR(p.position.magnitude(), 2.0f, 1e-4f);
        // The start speed is 1, so a product of 1 with the outward direction leaves no sideways
        // part.
        EXPECT_NEAR(Vector3::Dot(p.velocity, p.position.normalized()), 1.0f, 1e-4f) << "outwards";
    }
    for (const Particle& p : emit(ParticleSystemShapeType::Hemisphere))
        EXPECT_GE(p.position.z, 0.0f);
    for (const Particle& p : emit(ParticleSystemShapeType::Circle)) {
        EXPECT_FLOAT_EQ(p.position.z, 0.0f);
        EXPECT_NEAR(p.position.magnitude(), 2.0f, 1e-4f);
        EXPECT_FLOAT_EQ(p.velocity.z, 0.0f);
    }
    // A thickness of 1 fills the whole radius, so the cone's distances are limited to 2 but no
    // longer equal to it.
    ps->shape.radiusThickness = 1.0f;
    ps->shape.angle = 30.0f;
    for (const Particle& p : emit(ParticleSystemShapeType::Cone)) {
        EXPECT_FLOAT_EQ(p.position.z, 0.0f);
        EXPECT_LE(p.position.magnitude(), 2.0f + 1e-4f);
        // The angle is measured from the +z axis, so 30 is half of the cone's full opening.
        EXPECT_LE(Vector3::Angle(Vector3::forward(), p.velocity), 30.0f + 1e-3f);
    }
    ps->shape.boxSize = {2, 4, 6};
    for (const Particle& p : emit(ParticleSystemShapeType::Box)) {
        // Each limit is half of the box size (2, 4, 6).
        EXPECT_LE(std::fabs(p.position.x), 1.0f);
        EXPECT_LE(std::fabs(p.position.y), 2.0f);
        EXPECT_LE(std::fabs(p.position.z), 3.0f);
        EXPECT_EQ(p.velocity, Vector3::forward());
    }
}

TEST_F(ParticleSystemTest, WorldAndLocalSpaceGravityAndDamping) {
    ParticleSystem* world = Make("World");
    world->main.simulationSpace = ParticleSystemSimulationSpace::World;
    world->main.startSpeed = 1.0f;
    ParticleSystem* local = Make("Local");
    local->main.startSpeed = 1.0f;
    for (ParticleSystem* ps : {world, local}) {
        ps->transform()->SetPosition({5, 0, 0});
        ps->transform()->SetEulerAngles({0, 90, 0});  // +z turns to +x
        ps->Emit(1);
    }
    // World particles take on the emitter's pose at birth, while local ones are stored in the
    // emitter's own space and start at its origin.
    EXPECT_EQ(Live(*world)[0].position, Vector3(5, 0, 0));
    EXPECT_EQ(Live(*world)[0].velocity, Vector3(1, 0, 0));
    EXPECT_EQ(Live(*local)[0].position, Vector3(0, 0, 0));
    EXPECT_EQ(Live(*local)[0].velocity, Vector3(0, 0, 1));
    Frames(60);
    // Moving the emitter takes local particles along, world ones stay.
    for (ParticleSystem* ps : {world, local})
        ps->transform()->SetPosition({0, 10, 0});
    // Stored positions are in different spaces, so each system's matrix brings them into world
    // space before they are compared.
    Vector3 w = world->simulationToWorldMatrix().MultiplyPoint3x4(Live(*world)[0].position);
    Vector3 l = local->simulationToWorldMatrix().MultiplyPoint3x4(Live(*local)[0].position);
    // After a second at speed 1 the world particle has gone from x = 5 to 6 and ignores the move.
    // The local one sits 1 unit along the emitter's turned +z, seen from its new place.
    ExpectNear(w, {6, 0, 0}, 1e-4f);
    ExpectNear(l, {1, 10, 0}, 1e-4f);

    // Gravity pulls down in world space; drag takes a share of the speed every second.
    Engine::Reset();
    ParticleSystem* falling = Make("Falling");
    falling->main.gravityModifier = 1.0f;
    falling->transform()->SetEulerAngles({0, 0, 90});  // gravity stays world down in local space
    falling->Emit(1);
    ParticleSystem* slowed = Make("Slowed");
    slowed->main.startSpeed = 6.0f;
    slowed->limitVelocityOverLifetime.enabled = true;
    // Drag 0.6 at 60 frames a second keeps 1 - 0.6 / 60 = 0.99 of the speed per frame. The start
    // speed of 6 lies above the limit of 5, so the cap has something to do.
    slowed->limitVelocityOverLifetime.drag = 0.6f;
    slowed->limitVelocityOverLifetime.limit = 5.0f;
    slowed->Emit(1);
    Frames(60);
    // The stored velocity is in the turned local space and must be turned back before its y can be
    // read as world down.
    Vector3 fall = falling->transform()->TransformVector(Live(*falling)[0].velocity);
    EXPECT_NEAR(fall.y, -9.81f, 1e-3f);
    EXPECT_NEAR(fall.x, 0.0f, 1e-4f);
    // Capped at 5 on the first frame, then 1% off each frame for 59 frames.
    EXPECT_NEAR(Live(*slowed)[0].velocity.z, 5.0f * std::pow(0.99f, 59.0f), 1e-3f);
}

TEST_F(ParticleSystemTest, SizeColourAndRotationOverLifetimeAtKnownAges) {
    ParticleSystem* ps = Make();
    ps->main.startLifetime = 2.0f;
    ps->main.startSize = 0.5f;
    ps->main.startColor = Color(0.5f, 1.0f, 1.0f, 1.0f);
    ps->main.startRotation = 10.0f;
    ps->sizeOverLifetime.enabled = true;
    // The curve runs over normalized age, not seconds: from 1 at birth to 3 at death, as a factor
    // on the start size.
    ps->sizeOverLifetime.size = AnimationCurve::Linear(0, 1, 1, 3);
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = Gradient(Color::white(), Color(1, 0, 0, 0));
    ps->rotationOverLifetime.enabled = true;
    ps->rotationOverLifetime.angularVelocity = 90.0f;
    ps->Emit(1);
    Frames(30);  // age 0.5 of 2: a quarter of the way
    Particle p = Live(*ps)[0];
    EXPECT_NEAR(p.normalizedAge(), 0.25f, 1e-5f);
    // A quarter of the way from 1 to 3 is 1.5, so the size is 0.75.
    EXPECT_NEAR(ps->CurrentSize(p), 0.5f * 1.5f, 1e-5f);
    Color c = ps->CurrentColor(p);
    // The gradient multiplies the start colour. At a quarter it is (1, 0.75, 0.75, 0.75), so red
    // is 0.5 * 1 and green is 1 * 0.75.
    EXPECT_NEAR(c.r, 0.5f, 1e-5f);
    EXPECT_NEAR(c.g, 0.75f, 1e-5f);
    EXPECT_NEAR(c.a, 0.75f, 1e-5f);
    // Rotation runs on seconds rather than normalized age: 90 degrees per second for 0.5 s adds
    // 45.
    EXPECT_NEAR(p.rotation, 10.0f + 45.0f, 1e-3f);
    Frames(60);  // age 1.5: three quarters
    // Live() returns copies, so the particle has to be fetched again after the frames.
    p = Live(*ps)[0];
    EXPECT_NEAR(ps->CurrentSize(p), 0.5f * 2.5f, 1e-4f);
    EXPECT_NEAR(ps->CurrentColor(p).a, 0.25f, 1e-4f);
    // Switched off, the modules leave the start values alone.
    ps->sizeOverLifetime.enabled = false;
    ps->colorOverLifetime.enabled = false;
    // No frame is needed: size and colour are worked out from the start values when asked for.
    EXPECT_FLOAT_EQ(ps->CurrentSize(p), 0.5f);
    EXPECT_EQ(ps->CurrentColor(p), Color(0.5f, 1, 1, 1));
}

TEST(GradientTest, KeysBlendLinearlyAndHoldAtTheEnds) {
    Gradient g;
    EXPECT_EQ(g.Evaluate(0.3f), Color::white());
    // The colour keys are given out of order on purpose. Alpha has its own keys at other times, so
    // the two are blended independently.
    g.SetKeys({{Color::blue(), 0.8f}, {Color::red(), 0.2f}}, {{1.0f, 0.0f}, {0.0f, 0.5f}});
    EXPECT_FLOAT_EQ(g.colorKeys()[0].time, 0.2f) << "sorted";
    EXPECT_EQ(g.Evaluate(0.0f), Color(1, 0, 0, 1));
    // 0.5 is midway between the colour keys at 0.2 and 0.8, and alpha has just reached its last
    // key, 0.
    EXPECT_EQ(g.Evaluate(0.5f), Color(0.5f, 0, 0.5f, 0));
    // The colour is exactly at its first key, while alpha has covered 0.2 / 0.5 of its way from 1
    // to 0, leaving 0.6.
    EXPECT_EQ(g.Evaluate(0.2f), Color(1, 0, 0, 0.6f));
    EXPECT_EQ(g.Evaluate(2.0f), Color(0, 0, 1, 0));
}

// --- the renderer's geometry ---------------------------------------------------------------------

TEST_F(ParticleSystemTest, RendererBuildsCameraFacingQuadsAndPicksItsPicture) {
    ParticleSystem* ps = Make();
    ParticleSystemRenderer* r = ps->renderer();
    ASSERT_NE(r, nullptr) << "added with the system";
    EXPECT_TRUE(r->sharedMaterial()->isTransparentQueue());
    EXPECT_TRUE(r->sharedMaterial()->blends());
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps->main.startSize = 2.0f;
    ps->main.startColor = Color(1, 0.5f, 0, 1);
    ps->main.startRotation = 90.0f;
    ps->transform()->SetPosition({1, 2, 3});
    ps->Emit(1);

    std::vector<ParticleSystemRenderer::Vertex> v;
    r->BuildBillboards(Vector3::right(), Vector3::up(), Vector3::forward(), Color(1, 1, 1, 0.5f),
                       {0, 0, 1, 1}, v);
    // A single particle gives one quad as two triangles of three vertices, without indices.
    ASSERT_EQ(v.size(), 6u);
    // Starts from an inverted box, so the first vertex sets both corners.
    Vector3 mn(1e9f, 1e9f, 1e9f), mx = -mn;
    for (const auto& q : v) {
        mn = Vector3::Min(mn, {q.x, q.y, q.z});
        mx = Vector3::Max(mx, {q.x, q.y, q.z});
        // Vertex colours are the start colour times the tint: green 0.5 * 1 and alpha 1 * 0.5.
        EXPECT_FLOAT_EQ(q.g, 0.5f);
        EXPECT_FLOAT_EQ(q.a, 0.5f);
    }
    // Size 2 around (1, 2, 3) reaches one unit to each side. A quarter turn maps the square onto
    // itself, so only the corner order below can reveal the rotation.
    EXPECT_EQ(mn, Vector3(0, 1, 3));
    EXPECT_EQ(mx, Vector3(2, 3, 3));
    // Turned a quarter clockwise: the first corner (bottom-left of the picture) is now top-left.
    EXPECT_NEAR(v[0].x, 0.0f, 1e-5f);
    EXPECT_NEAR(v[0].y, 3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(v[0].u, 0.0f);
    EXPECT_FLOAT_EQ(v[0].v, 0.0f);
    Bounds b = r->bounds();
    EXPECT_TRUE(b.Contains({1, 2, 3}));
    // The bounds must cover at least half the particle size, not just its centre.
    EXPECT_GE(b.extents.x, 1.0f);

    // Picture: soft dot by default, then a procedural sprite, an explicit sprite, the material's texture.
    EXPECT_EQ(r->picture().texture, ParticleSystemRenderer::softDotTexture());
    // Samples the middle and the left edge of the dot, which has to fade to almost nothing there
    // so that no square outline shows.
    Color centre = r->picture().texture->GetPixel(32, 32), rim = r->picture().texture->GetPixel(0, 32);
    EXPECT_FLOAT_EQ(centre.a, 1.0f);
    EXPECT_LT(rim.a, 0.01f);
    r->spriteKey = "star";
    EXPECT_EQ(r->picture().texture, ProceduralSprites::Get("star", 64)->texture());
    auto own = std::make_shared<Texture2D>(4, 4);
    r->sprite = Sprite::Create(own, {0, 0, 2, 4});
    // The sprite key is still set to "star", so this shows that an explicit sprite wins over it.
    EXPECT_EQ(r->picture().texture, own);
    // The sprite covers 2 of the texture's 4 columns, so its uv width is 0.5.
    EXPECT_FLOAT_EQ(r->picture().uv.width, 0.5f);
    auto mat = std::make_shared<Texture2D>(8, 8);
    // Goes through material(), which gives this renderer its own instance; writing to the shared
    // default would change every renderer that uses it.
    r->material()->mainTexture = mat;
    EXPECT_EQ(r->picture().texture, mat);
    EXPECT_NE(ParticleSystemRenderer::defaultMaterial()->mainTexture, mat)
        << "the shared default is untouched";
}

TEST_F(ParticleSystemTest, RendererSortsByDistanceAndAge) {
    ParticleSystem* ps = Make();
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps->transform()->SetPosition({0, 0, 1});
    ps->Emit(1);
    // Gives the first particle an age before the second is born. In world space it also stays at z
    // = 1 when the emitter moves on.
    Frames(1);
    ps->transform()->SetPosition({0, 0, 5});
    ps->Emit(1);  // younger and farther
    ParticleSystemRenderer* r = ps->renderer();
    // Returns the depth of the quad that is drawn first, which ends up behind the later ones where
    // they overlap.
    auto firstZ = [&](ParticleSystemSortMode mode) {
        r->sortMode = mode;
        std::vector<ParticleSystemRenderer::Vertex> v;
        r->BuildBillboards(Vector3::right(), Vector3::up(), Vector3::forward(), Color::white(), {0, 0, 1, 1},
                           v);
        return v.front().z;
    };
    EXPECT_FLOAT_EQ(firstZ(ParticleSystemSortMode::None), 1.0f);
    // Far particles come first, so nearer ones are blended over them.
    EXPECT_FLOAT_EQ(firstZ(ParticleSystemSortMode::Distance), 5.0f);
    // To be in front, the oldest must be drawn last, so the younger one at z = 5 leads. The
    // opposite mode puts the older one at z = 1 first.
    EXPECT_FLOAT_EQ(firstZ(ParticleSystemSortMode::OldestInFront), 5.0f);
    EXPECT_FLOAT_EQ(firstZ(ParticleSystemSortMode::YoungestInFront), 1.0f);
}
