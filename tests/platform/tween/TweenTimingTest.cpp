/*
 * Pins down the frames on which tweens, loops, delays and delayed calls move, pause and finish.
 * Unless a test changes the clock, a frame lasts 1/60 s, so seconds times 60 gives the frames to
 * expect. Each test makes tweens, mostly through FloatTo, which drives the fixture's value
 * linearly, then steps whole frames and compares the value, the handle's state or the name@frame
 * entries in events. The table tests reset the engine before each row so that no clock or tween
 * carries over.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TweenFixture.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"

namespace th {
namespace {

using TweenTiming = test::TweenFixture;

struct FrameCase {
    float duration;
    float delay;
    int createdAfterFrames;  // frames stepped before the tween is made
    // Counted from creation, delay included: 2.5 s + 0.7 s is 3.2 s, or 192 frames. A part frame
    // rounds up, so 0.01 s (0.6 of a frame) takes 1, and a zero duration still needs 1.
    int expectedFrames;
};

TEST_F(TweenTiming, CompletesOnTheExactFrameAt60Fps) {
    const FrameCase cases[] = {
        {0.3f, 0.0f, 0, 18}, {0.3f, 0.0f, 7, 18}, {0.25f, 0.0f, 3, 15}, {1.0f, 0.0f, 11, 60},
        {0.01f, 0.0f, 0, 1}, {0.02f, 0.0f, 0, 2}, {0.3f, 0.2f, 5, 30},  {0.1f, 0.05f, 0, 9},
        {0.0f, 0.0f, 2, 1},  {0.0f, 0.5f, 0, 30}, {0.35f, 0.0f, 1, 21}, {2.5f, 0.7f, 13, 192},
    };
    for (const FrameCase& c : cases) {
        Engine::Reset();
        // Varying the starting frame shows that a tween's length does not depend on when it is
        // made: 0.3 s takes 18 frames from frame 0 and from frame 7 alike.
        Frames(c.createdAfterFrames);
        value = 0.0f;
        Tween t = FloatTo(7.0f, c.duration).SetDelay(c.delay);
        // One frame early the tween must still be running and short of its end; where a single
        // frame is expected, this steps nothing.
        Frames(c.expectedFrames - 1);
        EXPECT_TRUE(t.IsActive()) << c.duration << " + " << c.delay;
        EXPECT_NE(value, 7.0f) << c.duration << " + " << c.delay;
        Frames(1);
        EXPECT_FALSE(t.IsActive()) << c.duration << " + " << c.delay;
        EXPECT_EQ(value, 7.0f) << c.duration << " + " << c.delay;
    }
}

// Makes a tween from its Update on one chosen frame.
class Spawner : public Behaviour {
public:
    explicit Spawner(std::function<void()> spawn) : spawn_(std::move(spawn)) {}
    int64_t atFrame = 5;

protected:
    void Update() override {
        // An exact match, so the callback runs on that one frame and not again on later ones.
        if (Time::frameCount() == atFrame) spawn_();
    }

private:
    std::function<void()> spawn_;
};

TEST_F(TweenTiming, ATweenMadeDuringAFrameFirstMovesInTheNextOne) {
    Tween t;
    GameObject::Create("spawner")->AddComponent<Spawner>(
        [&] { t = FloatTo(1.0f, 0.3f).OnComplete(Record("complete")); });
    Frames(5);
    ASSERT_TRUE(t.IsActive());
    EXPECT_EQ(value, 0.0f);  // the frame that made it did not move it
    Frames(1);
    // 0.3 s is 18 frames, so the first step covers one eighteenth; made in frame 5, the tween
    // completes in frame 5 + 18 = 23.
    EXPECT_FLOAT_EQ(value, 1.0f / 18.0f);
    Frames(20);
    EXPECT_EQ(events, std::vector<std::string>{"complete@23"});
}

TEST_F(TweenTiming, DelayedCallsCountScaledOrRealTime) {
    Tweens::DelayedCall(0.5f, Record("scaled"));
    // Passing true makes the call count real time, so it fires at frame 30 although the time scale
    // is 0. The scaled call uses 10 of its 30 frames, stands still for 30 and needs 20 more, hence
    // frame 60.
    Tweens::DelayedCall(0.5f, Record("real"), true);
    Frames(10);
    Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_EQ(events, std::vector<std::string>{"real@30"});
    Time::SetTimeScale(1.0f);
    Frames(20);
    EXPECT_EQ(events, (std::vector<std::string>{"real@30", "scaled@60"}));
}

TEST_F(TweenTiming, ScaledTweensStopAtTimeScaleZeroUnscaledOnesDoNot) {
    float real = 0.0f;
    Tween scaled = FloatTo(1.0f, 0.3f);
    Tween unscaled = Tweens::To<float>([&] { return real; }, [&](float v) { real = v; }, 1.0f, 0.3f)
                         .SetUpdate(UpdateKind::Unscaled)
                         .SetEase(Ease::Linear);
    Time::SetTimeScale(0.0f);
    Frames(18);
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(scaled.IsActive());
    EXPECT_EQ(real, 1.0f);
    EXPECT_FALSE(unscaled.IsActive());
    // Half speed: the rest takes twice the frames.
    Time::SetTimeScale(0.5f);
    // At half speed the untouched 0.3 s needs 36 frames, so 35 must leave it running.
    Frames(35);
    EXPECT_TRUE(scaled.IsActive());
    Frames(1);
    EXPECT_EQ(value, 1.0f);
}

struct LoopCase {
    LoopType type;
    int loops;
    int frame;
    float expected;
};

TEST_F(TweenTiming, LoopsRestartYoyoAndAddUp) {
    // 0 -> 3 in 0.25 s (15 frames), linear.
    const LoopCase cases[] = {
        {LoopType::Restart, 3, 5, 1.0f},
        {LoopType::Restart, 3, 15, 0.0f},
        {LoopType::Restart, 3, 20, 1.0f},
        {LoopType::Restart, 3, 45, 3.0f},
        {LoopType::Yoyo, 3, 5, 1.0f},
        {LoopType::Yoyo, 3, 15, 3.0f},
        {LoopType::Yoyo, 3, 20, 2.0f},
        {LoopType::Yoyo, 3, 35, 1.0f},
        {LoopType::Yoyo, 3, 45, 3.0f},
        {LoopType::Yoyo, 2, 30, 0.0f},
        {LoopType::Incremental, 3, 20, 4.0f},
        {LoopType::Incremental, 3, 45, 9.0f},
        {LoopType::Incremental, -1, 605, 121.0f},
    };
    for (const LoopCase& c : cases) {
        Engine::Reset();
        value = 0.0f;
        int steps = 0;
        Tween t = FloatTo(3.0f, 0.25f).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
        Frames(c.frame);
        // Yoyo at frame 20 is 5 frames into the backward loop: 3 - 1 = 2. Incremental at frame 605
        // has 40 whole loops worth 120, plus 1 for 5 more frames. On an inner boundary Restart
        // already shows the next loop's start, so frame 15 gives 0.
        EXPECT_NEAR(value, c.expected, 1e-4f)
            << static_cast<int>(c.type) << " x" << c.loops << " @" << c.frame;
        int whole = c.frame / 15;
        EXPECT_EQ(steps, c.loops > 0 && whole > c.loops ? c.loops : whole);
        // Finite loops end exactly on the frame their time runs out.
        EXPECT_EQ(t.IsActive(), c.loops < 0 || c.frame < 15 * c.loops);
    }
}

TEST_F(TweenTiming, LoopsCarryTheFrameOvershootIntoTheNextLoop) {
    // 25 fps: a 0.1 s loop ends part-way through the third frame; the rest belongs to loop two.
    Engine::fixedClock()->SetFrameSeconds(0.04);
    Tween t = FloatTo(10.0f, 0.1f).SetLoops(2, LoopType::Restart);
    Frames(2);
    EXPECT_NEAR(value, 8.0f, 1e-4f);
    Frames(1);
    EXPECT_NEAR(value, 2.0f, 1e-4f);  // 0.12 s: 0.02 s into the second loop
    // 0.2 s in all, exactly two loops, so the value rests on the target instead of wrapping to 0.
    Frames(2);
    EXPECT_EQ(value, 10.0f);
    EXPECT_FALSE(t.IsActive());

    // A delay that ends mid-frame hands its overshoot to the tween as well.
    value = 0.0f;
    FloatTo(10.0f, 0.1f).SetDelay(0.05f);
    Frames(2);
    EXPECT_NEAR(value, 3.0f, 1e-4f);
}

TEST_F(TweenTiming, PauseHoldsTheClockAndPlayResumesIt) {
    Tween t = FloatTo(1.0f, 0.3f).OnComplete(Record("complete"));
    Frames(6);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
    // A paused tween leaves the playing count but stays in the active one.
    EXPECT_EQ(Tweens::PlayingCount(), 0);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    float held = value;
    Frames(12);
    EXPECT_EQ(value, held);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.1f);
    t.Play();
    // 6 of the 18 frames ran before the pause, so 12 remain; with 12 spent paused, completion
    // falls on frame 30.
    Frames(12);
    EXPECT_EQ(events, std::vector<std::string>{"complete@30"});
}

TEST_F(TweenTiming, ElapsedAndDurationFollowTheLoops) {
    Tween t = FloatTo(1.0f, 0.3f).SetLoops(3).SetDelay(0.1f);
    // Both lengths leave out the delay; passing false asks for a single loop.
    EXPECT_FLOAT_EQ(t.Duration(), 0.9f);
    EXPECT_FLOAT_EQ(t.Duration(false), 0.3f);
    Frames(6);  // still delayed
    EXPECT_EQ(t.Elapsed(), 0.0f);
    Frames(27);  // 0.45 s after the delay
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.45f);
    EXPECT_FLOAT_EQ(t.Elapsed(false), 0.15f);
    EXPECT_EQ(t.CompletedLoops(), 1);
    EXPECT_EQ(FloatTo(1.0f, 1.0f).SetLoops(-1).Duration(), std::numeric_limits<float>::infinity());
}

}  // namespace
}  // namespace th
