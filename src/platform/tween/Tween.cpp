/*
 * Carries out what tween handles ask for. Each call locks the weak pointer first, and the strong
 * reference it gets lasts until the call returns; an expired pointer makes the call a no-op or
 * answers false or 0. Settings are mostly written straight to the core's fields. Delay, loops and
 * pausing are refused for nested tweens, whose place and length the sequence fixed when it took
 * them in.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <limits>

#include "platform/log/Debug.h"
#include "platform/tween/SequenceCore.h"
#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenManager.h"

namespace th::detail {

void TweenControl::SetEase(const Weak& w, Ease ease, float overshoot, float period) {
    auto t = w.lock();
    if (!t || !t->alive()) return;
    // Unset is resolved here, once: a later change of the default ease does not reach this tween.
    if (ease == Ease::Unset) {
        ease = dynamic_cast<SequenceCore*>(t.get()) ? Ease::Linear : TweenManager::Instance().defaultEase;
    }
    t->ease = ease;
    t->overshoot = overshoot;
    t->period = period;
    // Drops an earlier curve, so the ease named last is the one in force.
    t->curve.reset();
}

void TweenControl::SetEaseCurve(const Weak& w, const AnimationCurve& curve) {
    auto t = w.lock();
    if (!t || !t->alive()) return;
    // Copied, so the tween does not depend on the lifetime of the caller's curve.
    t->curve = std::make_shared<const AnimationCurve>(curve);
}

void TweenControl::SetDelay(const Weak& w, float seconds) {
    auto t = w.lock();
    // The sequence counted this delay into its length on insertion; changing it now would make the
    // two disagree.
    if (!t || !t->alive() || t->nested()) return;
    t->delay = SecondsFromFloat(seconds);
}

void TweenControl::SetLoops(const Weak& w, int count, LoopType type) {
    auto t = w.lock();
    if (!t || !t->alive() || t->nested()) return;
    // A count of -5 is stored as -1 and 0 as 1, so the stored value is never 0.
    t->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
    t->loopType = type;
}

void TweenControl::SetUpdate(const Weak& w, UpdateKind kind) {
    auto t = w.lock();
    if (t && t->alive()) t->updateKind = kind;
}

void TweenControl::From(const Weak& w, bool relative) {
    auto t = w.lock();
    if (!t || !t->alive()) return;
    if (!t->ApplyFrom(relative)) Debug::LogWarning("Tween.From: only for value tweens that have not started");
}

void TweenControl::SetRelative(const Weak& w, bool relative) {
    auto t = w.lock();
    if (t && t->alive()) t->relative = relative;
}

void TweenControl::SetTarget(const Weak& w, Object* target) {
    auto t = w.lock();
    if (t && t->alive()) t->SetTarget(target);
}

// One slot per event: a second function replaces the first, and an empty one clears it.
void TweenControl::SetCallback(const Weak& w, Callback which, std::function<void()> fn) {
    auto t = w.lock();
    if (!t || !t->alive()) return;
    switch (which) {
        case Callback::Start:
            t->onStart = std::move(fn);
            break;
        case Callback::Update:
            t->onUpdate = std::move(fn);
            break;
        case Callback::StepComplete:
            t->onStepComplete = std::move(fn);
            break;
        case Callback::Complete:
            t->onComplete = std::move(fn);
            break;
        case Callback::Kill:
            t->onKill = std::move(fn);
            break;
    }
}

void TweenControl::Kill(const Weak& w, bool complete) {
    // The lock keeps the tween alive while its own callbacks run, whatever they kill or clear.
    auto t = w.lock();
    if (!t || !t->alive()) return;
    // For a nested tween `complete` is ignored and it simply dies, without a jump to its end.
    if (complete && !t->nested()) {
        t->CompleteNow(false);
        return;
    }
    t->Die(true);
}

void TweenControl::Complete(const Weak& w, bool withCallbacks) {
    auto t = w.lock();
    if (t) t->CompleteNow(withCallbacks);
}

void TweenControl::Pause(const Weak& w, bool paused) {
    auto t = w.lock();
    if (t && t->alive() && !t->nested()) t->SetPaused(paused);
}

bool TweenControl::IsActive(const Weak& w) {
    auto t = w.lock();
    return t && t->alive();
}

// Still true while the tween waits out its delay; pausing or death makes it false.
bool TweenControl::IsPlaying(const Weak& w) {
    auto t = w.lock();
    return t && t->alive() && !t->paused();
}

float TweenControl::Elapsed(const Weak& w, bool includeLoops) {
    auto t = w.lock();
    if (!t || !t->alive()) return 0.0f;
    double p = t->position();
    // position() counts through all loops: 5 s into a 2 s tween the current loop is 2, and 5 - 4
    // leaves 1 s.
    if (!includeLoops) p -= t->duration * t->currentLoop();
    return static_cast<float>(std::max(0.0, p));
}

float TweenControl::Duration(const Weak& w, bool includeLoops) {
    auto t = w.lock();
    if (!t || !t->alive()) return 0.0f;
    if (!includeLoops) return static_cast<float>(t->duration);
    // Tested before the multiplication, since loops of -1 would give a negative time.
    if (t->loops < 0) return std::numeric_limits<float>::infinity();
    return static_cast<float>(t->duration * t->loops);
}

int TweenControl::CompletedLoops(const Weak& w) {
    auto t = w.lock();
    if (!t || !t->alive()) return 0;
    return t->currentLoop();
}

}  // namespace th::detail
