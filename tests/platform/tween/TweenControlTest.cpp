#include <gtest/gtest.h>

#include <vector>

#include "TweenFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

namespace th {
namespace {

using TweenControl = test::TweenFixture;
using Strings = std::vector<std::string>;

TEST_F(TweenControl, KillStopsWhereItIsCompletingKillJumpsToTheEnd) {
    Tween plain = FloatTo(1.0f, 0.3f).OnComplete(Record("complete")).OnKill(Record("kill"));
    Tween stored = plain;  // as a component keeps it
    EXPECT_TRUE(stored == plain);
    EXPECT_FALSE(stored == Tween());
    Frames(9);
    stored.Kill();
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FALSE(plain.IsActive());
    Frames(20);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(events, Strings{"kill@9"});

    events.clear();
    Tween completed = FloatTo(4.0f, 0.3f).OnComplete(Record("complete")).OnKill(Record("kill"));
    Frames(3);
    completed.Kill(true);
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(events, (Strings{"complete@32", "kill@32"}));

    // Complete() does the same; a second call, or any call on a dead handle, does nothing.
    events.clear();
    Tween again = FloatTo(2.0f, 1.0f).OnComplete(Record("complete")).OnKill(Record("kill"));
    again.Complete();
    again.Complete();
    again.Kill(true);
    again.SetEase(Ease::InBack).SetDelay(1.0f).OnComplete(Record("late")).Pause();
    again.Play();
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(events, (Strings{"complete@32", "kill@32"}));
    EXPECT_FALSE(again.IsPlaying());
    EXPECT_EQ(again.Elapsed(), 0.0f);
    EXPECT_EQ(again.Duration(), 0.0f);
    Tween empty;
    empty.Kill(true);
    EXPECT_FALSE(empty);
}

TEST_F(TweenControl, NaturalEndCallsUpdateThenCompleteThenKill) {
    FloatTo(1.0f, 0.05f)
        .OnStart(Record("start"))
        .OnUpdate(Record("update"))
        .OnComplete(Record("complete"))
        .OnKill(Record("kill"));
    Frames(5);
    EXPECT_EQ(events, (Strings{"start@1", "update@1", "update@2", "update@3", "complete@3", "kill@3"}));

    // A start callback that destroys the target at once: the tween never writes into it.
    events.clear();
    GameObject* go = GameObject::Create("flash");
    Tween t = DOScale(go->transform(), 2.0f, 0.1f)
                  .OnStart([go] { Object::DestroyImmediate(go); })
                  .OnUpdate(Record("update"));
    Frames(2);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenControl, KillByTargetFindsTopLevelAndNestedTweens) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    Tween moveA = DOMove(a->transform(), {1, 0, 0}, 1.0f).OnKill(Record("moveA"));
    Tween scaleA = DOScale(a->transform(), 2.0f, 1.0f).OnComplete(Record("scaleA"));
    Tween moveB = DOMove(b->transform(), {0, 1, 0}, 1.0f);
    Sequence seq = Tweens::NewSequence().Append(DOLocalMoveY(a->transform(), 3.0f, 1.0f)).Append(moveB);
    EXPECT_TRUE(Tweens::IsTweening(a->transform()));
    EXPECT_EQ(Tweens::PlayingCount(), 3);  // the sequence counts once
    Frames(3);

    EXPECT_EQ(Tweens::Kill(a->transform()), 3);
    EXPECT_FALSE(Tweens::IsTweening(a->transform()));
    EXPECT_TRUE(Tweens::IsTweening(b->transform()));
    EXPECT_TRUE(seq.IsActive());
    EXPECT_EQ(events, Strings{"moveA@3"});
    EXPECT_EQ(Tweens::Kill(a->transform()), 0);

    // The sequence goes on with what is left: b moves in its second second.
    Frames(57 + 60);
    EXPECT_EQ(b->transform()->position(), Vector3(0, 1, 0));
    // a's scale stayed where the kill left it: out-quad at 0.05 s of 1 s is 0.0975 of the way.
    EXPECT_FLOAT_EQ(a->transform()->localScale().x, 1.0975f);

    // Completing by target jumps to the end.
    Tween scaleB = DOScale(b->transform(), 3.0f, 1.0f);
    Frames(1);
    EXPECT_EQ(Tweens::Complete(b->transform()), 1);
    EXPECT_EQ(b->transform()->localScale(), Vector3(3, 3, 3));
    EXPECT_FALSE(scaleB.IsActive());
}

TEST_F(TweenControl, PauseAndPlayByTarget) {
    GameObject* a = GameObject::Create("a");
    Tween t = DOMoveX(a->transform(), 5.0f, 1.0f);
    EXPECT_EQ(Tweens::Pause(a->transform()), 1);
    Frames(10);
    EXPECT_EQ(a->transform()->position().x, 0.0f);
    EXPECT_TRUE(Tweens::IsTweening(a->transform()));
    EXPECT_FALSE(Tweens::IsTweening(a->transform(), true));
    EXPECT_EQ(Tweens::Play(a->transform()), 1);
    Frames(60);
    EXPECT_EQ(a->transform()->position().x, 5.0f);
}

TEST_F(TweenControl, ADestroyedTargetKillsItsTweensQuietly) {
    GameObject* go = GameObject::Create("piece");
    Tween move = DOMove(go->transform(), {3, 0, 0}, 1.0f)
                     .OnUpdate(Record("update"))
                     .OnComplete(Record("complete"))
                     .OnKill(Record("kill"));
    Tween inSeq = DOScale(go->transform(), 2.0f, 0.5f).OnUpdate(Record("nested"));
    Sequence seq = Tweens::NewSequence().AppendInterval(0.05f).Append(inSeq).OnComplete(Record("sequence"));
    Frames(4);
    Object::Destroy(go);
    Frames(1);  // still alive during this frame, gone at its end
    events.clear();
    Frames(60);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(inSeq.IsActive());
    EXPECT_TRUE(events == Strings{"sequence@33"}) << ::testing::PrintToString(events);
    EXPECT_EQ(Tweens::PlayingCount(), 0);

    // Destroyed between frames, then completed by hand: nothing touches the dead transform.
    GameObject* other = GameObject::Create("other");
    Tween late = DOLocalMove(other->transform(), {1, 1, 1}, 1.0f).OnComplete(Record("late"));
    Object::DestroyImmediate(other);
    late.Complete();
    EXPECT_FALSE(late.IsActive());
    EXPECT_EQ(events, Strings{"sequence@33"});
}

TEST_F(TweenControl, CallbacksMayCreateAndKillTweensMidUpdate) {
    Tween later;
    Tween second;
    Tween chained;
    // First in the list: on its third frame it kills the later one and starts another.
    Tween first = FloatTo(1.0f, 1.0f).OnUpdate([&] {
        if (Time::frameCount() != 3) return;
        second.Kill();
        chained = Tweens::DelayedCall(0.05f, Record("chained"));
    });
    float other = 0.0f;
    second = Tweens::To<float>([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
    // Completes and, from its OnComplete, kills itself again, kills the first and makes a new tween.
    later = FloatTo(1.0f, 0.1f).OnComplete([&] {
        later.Kill();
        first.Kill(true);
        Tweens::DelayedCall(0.0f, Record("fresh"));
    });
    Frames(2);
    float otherAt2 = other;
    Frames(1);
    EXPECT_EQ(other, otherAt2);  // killed before its own turn in frame 3
    EXPECT_FALSE(second.IsActive());
    Frames(10);
    EXPECT_FALSE(first.IsActive());
    // The delayed calls made in frames 3 and 6 wait for the next frame before counting.
    EXPECT_EQ(events, (Strings{"chained@6", "fresh@7"}));
}

TEST_F(TweenControl, KillAllAndEngineResetFromInsideACallback) {
    Tween a = FloatTo(1.0f, 1.0f).OnKill(Record("a"));
    Tween b = FloatTo(1.0f, 0.05f).OnComplete([&] {
        Tweens::KillAll();
        Tweens::DelayedCall(0.05f, Record("after"));
    });
    Tween c = FloatTo(1.0f, 1.0f).OnKill(Record("c"));
    Frames(10);
    EXPECT_EQ(events, (Strings{"a@3", "c@3", "after@6"}));
    EXPECT_FALSE(a.IsActive() || b.IsActive() || c.IsActive());

    // A reset drops everything silently, even from a callback.
    events.clear();
    Tween d = FloatTo(1.0f, 1.0f).OnKill(Record("d"));
    Tween e = FloatTo(1.0f, 0.05f).OnComplete([] { Engine::Reset(); });
    Tween f = FloatTo(1.0f, 1.0f).OnKill(Record("f"));
    Frames(3);
    EXPECT_FALSE(d.IsActive() || e.IsActive() || f.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    Frames(5);
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenControl, FromAndRelativeEnds) {
    value = 2.0f;
    Tween from = FloatTo(5.0f, 0.1f).From();
    EXPECT_EQ(value, 5.0f);  // jumps to the start at once
    Frames(3);
    EXPECT_FLOAT_EQ(value, 3.5f);
    Frames(3);
    EXPECT_EQ(value, 2.0f);

    FloatTo(3.0f, 0.1f).SetRelative().SetDelay(0.05f);
    value = 4.0f;  // read when the tween starts, after its delay
    Frames(9);
    EXPECT_EQ(value, 7.0f);

    value = 1.0f;
    FloatTo(2.0f, 0.1f).From(true);
    EXPECT_EQ(value, 3.0f);
    Frames(6);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenControl, DefaultEaseAndCurveEases) {
    // Out-quad unless told otherwise: half-way in time is three quarters of the way.
    Tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, 1.0f, 0.5f);
    Frames(15);
    EXPECT_FLOAT_EQ(value, 0.75f);
    Tweens::KillAll();

    // A curve spanning 2 s of its own time, stretched over the 0.5 s tween.
    value = 0.0f;
    Tween curve = FloatTo(10.0f, 0.5f).SetEase(AnimationCurve::EaseInOut(0.0f, 0.0f, 2.0f, 1.0f));
    Frames(15);
    EXPECT_FLOAT_EQ(value, 5.0f);
    Tweens::KillAll();
    // A curve that ends at 0 brings the value back where it started.
    value = 0.0f;
    FloatTo(10.0f, 0.5f).SetEase(AnimationCurve({Keyframe(0, 0), Keyframe(0.5f, 1), Keyframe(1, 0)}));
    Frames(15);
    EXPECT_FLOAT_EQ(value, 10.0f);
    Frames(15);
    EXPECT_EQ(value, 0.0f);

    Tweens::KillAll();
    Tweens::SetDefaultEase(Ease::InQuad);
    value = 0.0f;
    Tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, 1.0f, 0.5f);
    Frames(15);
    EXPECT_FLOAT_EQ(value, 0.25f);
    Engine::Reset();
    EXPECT_EQ(Tweens::defaultEase(), Ease::OutQuad);
}

}  // namespace
}  // namespace th
