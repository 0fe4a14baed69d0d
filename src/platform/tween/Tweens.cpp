/*
 * Creates tweens and controls them in bulk by target. New cores go to the manager, which holds the
 * strong reference, while callers get a handle built on a weak one. Calls that can run callbacks
 * walk a snapshot of the live tweens; plain queries read the manager's list directly and skip dead
 * or nested entries that still await the sweep.
 */
#include "platform/tween/Tweens.h"

#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/tween/SequenceCore.h"
#include "platform/tween/TweenManager.h"

namespace th {

namespace {

using detail::TweenCore;
using detail::TweenManager;

// A delayed call: nothing to animate, only time.
class DelayCore final : public TweenCore {
protected:
    // The duration stays 0 with one loop, so the first tick that gets past the delay already
    // counts as the end and runs onComplete.
    void Startup() override {}
    void Render(int, double, bool) override {}
};

// The live top-level tweens, held strongly so that callbacks run while walking them cannot free any.
std::vector<std::shared_ptr<TweenCore>> LiveTweens() {
    // The copy also keeps the walk valid when a callback adds a tween and the manager's vector
    // reallocates.
    std::vector<std::shared_ptr<TweenCore>> live;
    for (const auto& t : TweenManager::Instance().tweens())
        if (t->alive() && !t->nested()) live.push_back(t);
    return live;
}

}  // namespace

Tween Tweens::Add(std::shared_ptr<TweenCore> tween) {
    TweenManager& manager = TweenManager::Instance();
    tween->ease = manager.defaultEase;
    // Taken before the move below, which leaves the shared pointer empty.
    std::weak_ptr<TweenCore> weak = tween;
    manager.Add(std::move(tween));
    return Tween(std::move(weak));
}

Sequence Tweens::NewSequence() {
    auto seq = std::make_shared<detail::SequenceCore>();
    std::weak_ptr<TweenCore> weak = seq;
    TweenManager::Instance().Add(std::move(seq));
    return Sequence(std::move(weak));
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> callback, bool unscaled) {
    auto core = std::make_shared<DelayCore>();
    // The time goes into the delay. Zero or negative seconds still wait for a later frame's tick,
    // so the callback does not run inside this call.
    core->delay = detail::SecondsFromFloat(seconds);
    core->onComplete = std::move(callback);
    core->updateKind = unscaled ? UpdateKind::Unscaled : UpdateKind::Scaled;
    core->ease = Ease::Linear;
    std::weak_ptr<TweenCore> weak = core;
    TweenManager::Instance().Add(std::move(core));
    return Tween(std::move(weak));
}

int Tweens::Kill(Object* target, bool complete) {
    if (!target) return 0;
    const ObjectHandle* handle = target->handle().get();
    int killed = 0;
    for (auto& t : LiveTweens()) {
        // An earlier tween's callback may have killed this one since the snapshot; it is then not
        // counted again.
        if (!t->alive()) continue;
        if (t->HasTarget(handle)) {
            if (complete) {
                t->CompleteNow(false);
            } else {
                t->Die(true);
            }
            ++killed;
        } else {
            // Reached only when the tween itself has another target or none, so a sequence that
            // matches directly counts as one, whatever it contains.
            killed += t->KillNestedByTarget(handle);
        }
    }
    return killed;
}

int Tweens::KillAll(bool complete) {
    int killed = 0;
    for (auto& t : LiveTweens()) {
        // If the first of three tweens kills the second from its onKill, the second is skipped
        // here and the result is 2.
        if (!t->alive()) continue;
        if (complete) {
            t->CompleteNow(false);
        } else {
            t->Die(true);
        }
        ++killed;
    }
    return killed;
}

int Tweens::Pause(Object* target) {
    if (!target) return 0;
    int n = 0;
    for (auto& t : LiveTweens()) {
        // Only tweens that change state are counted, so a second call returns 0. Tweens inside
        // sequences are not looked at, unlike in Kill.
        if (t->HasTarget(target->handle().get()) && !t->paused()) {
            t->SetPaused(true);
            ++n;
        }
    }
    return n;
}

int Tweens::Play(Object* target) {
    if (!target) return 0;
    int n = 0;
    for (auto& t : LiveTweens()) {
        if (t->HasTarget(target->handle().get()) && t->paused()) {
            // The clock got no deltas while paused, so play resumes where it stopped, even within
            // the delay.
            t->SetPaused(false);
            ++n;
        }
    }
    return n;
}

bool Tweens::IsTweening(Object* target, bool alsoPlaying) {
    if (!target) return false;
    const ObjectHandle* handle = target->handle().get();
    for (const auto& t : TweenManager::Instance().tweens()) {
        if (!t->alive() || t->nested() || (alsoPlaying && t->paused())) continue;
        if (t->HasTarget(handle) || t->HasNestedTarget(handle)) return true;
    }
    return false;
}

int Tweens::PlayingCount() {
    int n = 0;
    for (const auto& t : TweenManager::Instance().tweens())
        if (t->alive() && !t->nested() && !t->paused()) ++n;
    return n;
}

int Tweens::ActiveCount() {
    int n = 0;
    for (const auto& t : TweenManager::Instance().tweens())
        if (t->alive() && !t->nested()) ++n;
    return n;
}

void Tweens::SetDefaultEase(Ease ease) {
    // Existing tweens keep their ease, because Add copied it when they were made.
    TweenManager::Instance().defaultEase = ease == Ease::Unset ? Ease::OutQuad : ease;
}

Ease Tweens::defaultEase() {
    return TweenManager::Instance().defaultEase;
}

}  // namespace th
