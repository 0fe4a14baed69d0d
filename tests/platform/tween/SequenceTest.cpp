/*
 * Runs tween sequences frame by frame and checks the animated values and the recorded callbacks at
 * chosen moments. The fixture's frames last 1/60 s, so 6 frames are 0.1 s, and an event such as
 * "early@6" carries the frame it fired on. Tweens and callbacks are placed on a sequence's
 * timeline, and from then on the sequence drives them. Linear eases keep the expected values
 * simple fractions of the elapsed time. The frame count runs on through a test, so later sequences
 * record later frame numbers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TweenFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/LogCapture.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

namespace th {
namespace {

using SequenceTest = test::TweenFixture;
using Strings = std::vector<std::string>;

TEST_F(SequenceTest, PlacesTweensAndCallbacksOnOneTimeline) {
    Transform* t = GameObject::Create("coin")->transform();
    float fade = 0.0f;
    Tween fadeIn =
        Tweens::To<float>([&] { return fade; }, [&](float v) { fade = v; }, 1.0f, 0.5f).SetEase(Ease::Linear);
    // Append places a tween at the current end, and Join starts it together with the one appended
    // before. The joined fade lasts 0.5 s, longer than the 0.25 s move, so the second move begins
    // at 0.5. The inserted scale ends at 0.9 + 0.1 = 1.0 and does not lengthen the sequence.
    Sequence seq =
        Tweens::NewSequence()
            .Append(DOMoveX(t, 1.0f, 0.25f).SetEase(Ease::Linear))
            .Join(fadeIn)                                           // 0 .. 0.5
            .Append(DOMoveX(t, 3.0f, 0.25f).SetEase(Ease::Linear))  // 0.5 .. 0.75, from 1
            .AppendCallback(Record("arrived"))                      // 0.75
            .AppendInterval(0.25f)                                  // to 1.0
            .InsertCallback(0.1f, Record("early"))
            .Insert(0.9f, DOScale(t, 2.0f, 0.1f).SetEase(Ease::Linear).OnComplete(Record("scaled")))
            .OnComplete(Record("done"));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    Frames(6);
    // At 0.1 s the move is 0.1 / 0.25 = 0.4 of the way and the fade 0.1 / 0.5 = 0.2.
    EXPECT_FLOAT_EQ(t->position().x, 0.4f);
    EXPECT_FLOAT_EQ(fade, 0.2f);
    Frames(18);  // 0.4 s: the first move is over, the second has not begun
    EXPECT_EQ(t->position().x, 1.0f);
    EXPECT_FLOAT_EQ(fade, 0.8f);
    Frames(12);  // 0.6 s
    // The second move is 0.1 s in and starts from where the first one ended: 1 + 2 * 0.4 = 1.8.
    EXPECT_FLOAT_EQ(t->position().x, 1.8f);
    EXPECT_EQ(fade, 1.0f);
    Frames(21);  // 0.95 s
    EXPECT_EQ(t->position().x, 3.0f);
    EXPECT_FLOAT_EQ(t->localScale().x, 1.5f);
    EXPECT_EQ(events, (Strings{"early@6", "arrived@45"}));
    Frames(3);
    // On the shared last frame the inner tween completes before the sequence does.
    EXPECT_EQ(events, (Strings{"early@6", "arrived@45", "scaled@60", "done@60"}));
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(fadeIn.IsActive());
}

TEST_F(SequenceTest, YoyoPlaysBackwardsAndRestartRewinds) {
    float a = 0.0f;
    float b = 0.0f;
    // The getter and setter hold a reference to the variable, so it must outlive the tween.
    auto tweenOf = [](float& v, float end) {
        return Tweens::To<float>([&v] { return v; }, [&v](float x) { v = x; }, end, 0.25f)
            .SetEase(Ease::Linear);
    };
    Sequence yoyo = Tweens::NewSequence()
                        .Append(tweenOf(a, 1.0f))
                        .Append(tweenOf(b, 1.0f))
                        .InsertCallback(0.25f, Record("middle"))
                        .SetLoops(2, LoopType::Yoyo);
    Frames(36);  // 0.6 s: backwards through b
    EXPECT_EQ(a, 1.0f);
    // At 0.6 s the playhead is back at 0.4 on the 0.5 s timeline, so b is (0.4 - 0.25) / 0.25 =
    // 0.6.
    EXPECT_FLOAT_EQ(b, 0.6f);
    Frames(18);  // 0.9 s: backwards through a
    EXPECT_EQ(b, 0.0f);
    EXPECT_FLOAT_EQ(a, 0.4f);
    Frames(6);
    EXPECT_EQ(a, 0.0f);
    EXPECT_FALSE(yoyo.IsActive());
    // The callback at 0.25 s fires in both directions: at frame 15 going forwards, and at 1.0 -
    // 0.25 = 0.75 s, frame 45, going back.
    EXPECT_EQ(events, (Strings{"middle@15", "middle@45"}));

    // Restart: the second loop starts from the first tween's start again.
    a = 0.0f;
    b = 0.0f;
    events.clear();
    Tweens::NewSequence()
        .Append(tweenOf(a, 1.0f))
        .Append(tweenOf(b, 1.0f))
        .SetLoops(2)
        .OnStepComplete(Record("loop"));
    Frames(36);  // 0.6 s: 0.1 s into loop two
    EXPECT_FLOAT_EQ(a, 0.4f);
    EXPECT_EQ(b, 0.0f);
    Frames(24);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    // This sequence was created at frame 60 and each loop takes 30 frames.
    EXPECT_EQ(events, (Strings{"loop@90", "loop@120"}));
}

TEST_F(SequenceTest, RefusesTweensThatAlreadyPlayAndLocksOnceStarted) {
    LogCapture log;
    Tween running = FloatTo(1.0f, 1.0f);
    // One frame is enough for the tween to count as playing on its own, which is why the sequence
    // refuses it.
    Frames(1);
    Sequence seq = Tweens::NewSequence().Append(running).AppendInterval(0.1f);
    EXPECT_FLOAT_EQ(seq.Duration(), 0.1f);
    EXPECT_TRUE(running.IsPlaying());  // still on its own
    Tween fresh = FloatTo(2.0f, 0.1f);
    Sequence other = Tweens::NewSequence().Append(fresh);
    seq.Append(fresh);  // already in another sequence
    Frames(1);
    seq.AppendInterval(1.0f);  // started: locked
    EXPECT_FLOAT_EQ(seq.Duration(), 0.1f);
    // One warning each for the running tween, the tween already owned by another sequence, and the
    // append after the start.
    EXPECT_EQ(log.messages(LogLevel::Warning).size(), 3u);

    // Killing the sequence kills what is in it.
    other.OnKill(Record("other"));
    fresh.OnKill(Record("fresh"));
    other.Kill();
    EXPECT_FALSE(fresh.IsActive());
    // The inner tween reports its kill before the sequence that holds it.
    EXPECT_EQ(events, (Strings{"fresh@2", "other@2"}));
}

TEST_F(SequenceTest, SequencesNestAndTheirTweensDieWithATarget) {
    Transform* t = GameObject::Create("hand")->transform();
    Sequence click = Tweens::NewSequence()
                         .Append(DOScale(t, 0.5f, 0.25f).SetEase(Ease::Linear))
                         .Append(DOScale(t, 1.0f, 0.25f).SetEase(Ease::Linear));
    Sequence outer =
        Tweens::NewSequence().AppendInterval(0.5f).Append(click).SetLoops(2).OnComplete(Record("done"));
    // The length includes the loops: (0.5 + 0.5) * 2.
    EXPECT_FLOAT_EQ(outer.Duration(), 2.0f);
    Frames(36);  // 0.6 s: shrinking
    // The shrink is 0.1 s in: 1 - 0.5 * 0.4 = 0.8. At 0.9 s the growth is 0.15 s in: 0.5 + 0.5 *
    // 0.6 = 0.8.
    EXPECT_FLOAT_EQ(t->localScale().x, 0.8f);
    Frames(18);  // 0.9 s: growing again
    EXPECT_FLOAT_EQ(t->localScale().x, 0.8f);
    Frames(6);  // 1.0 s: the end of loop one
    EXPECT_EQ(t->localScale().x, 1.0f);
    Frames(36);  // 1.6 s: shrinking in loop two
    EXPECT_FLOAT_EQ(t->localScale().x, 0.8f);
    // The count covers the two scale tweens inside the nested sequence, not the sequences
    // themselves. The outer one keeps its length and still completes at frame 120.
    EXPECT_EQ(Tweens::Kill(t), 2);
    EXPECT_FALSE(Tweens::IsTweening(t));
    Frames(24);
    EXPECT_FLOAT_EQ(t->localScale().x, 0.8f);
    EXPECT_EQ(events, Strings{"done@120"});
}

TEST_F(SequenceTest, CompletingJumpsToTheEndSkippingInnerCallbacksUnlessAsked) {
    Transform* t = GameObject::Create("box")->transform();
    Sequence seq = Tweens::NewSequence()
                       .Append(DOMoveX(t, 2.0f, 0.5f))
                       .AppendCallback(Record("inner"))
                       .Append(DOMoveY(t, 3.0f, 0.5f))
                       .OnComplete(Record("done"));
    Frames(3);
    seq.Complete();
    // The second move had not begun at frame 3, yet completing applies its end value too.
    EXPECT_EQ(t->position(), Vector3(2, 3, 0));
    EXPECT_EQ(events, Strings{"done@3"});

    events.clear();
    Sequence withCallbacks =
        Tweens::NewSequence().AppendInterval(1.0f).AppendCallback(Record("inner")).OnComplete(Record("done"));
    // No frame has run since this sequence was created, so both events carry frame 3.
    withCallbacks.Complete(true);
    EXPECT_EQ(events, (Strings{"inner@3", "done@3"}));
}

}  // namespace
}  // namespace th
