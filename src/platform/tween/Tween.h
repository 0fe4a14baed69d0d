#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/tween/AnimationCurve.h"
#include "platform/tween/TweenEnums.h"

namespace th {

class Object;

namespace detail {

class TweenCore;

// What a handle does to the tween it points at; every call is a no-op once the tween is gone.
struct TweenControl {
    using Weak = std::weak_ptr<TweenCore>;
    static void SetEase(const Weak& w, Ease ease, float overshoot, float period);
    static void SetEaseCurve(const Weak& w, const AnimationCurve& curve);
    static void SetDelay(const Weak& w, float seconds);
    static void SetLoops(const Weak& w, int count, LoopType type);
    static void SetUpdate(const Weak& w, UpdateKind kind);
    static void From(const Weak& w, bool relative);
    static void SetRelative(const Weak& w, bool relative);
    static void SetTarget(const Weak& w, Object* target);
    enum class Callback { Start, Update, StepComplete, Complete, Kill };
    static void SetCallback(const Weak& w, Callback which, std::function<void()> fn);
    static void Kill(const Weak& w, bool complete);
    static void Complete(const Weak& w, bool withCallbacks);
    static void Pause(const Weak& w, bool paused);
    static bool IsActive(const Weak& w);
    static bool IsPlaying(const Weak& w);
    static float Elapsed(const Weak& w, bool includeLoops);
    static float Duration(const Weak& w, bool includeLoops);
    static int CompletedLoops(const Weak& w);
};

}  // namespace detail

// A weak handle to a running tween, with the fluent settings. Copy it freely and keep it in component
// fields: it never keeps the tween alive, and every call on a handle whose tween was killed,
// completed, cleared by an engine reset or never set is a harmless no-op (queries answer false/0).
//
// Settings are meant to be chained right after creation, before the tween's first frame; changing
// them later takes effect from the next frame. Times are seconds, converted from float through their
// shortest decimal text so that 0.3f means exactly 0.3 s of engine time.
template <class Self>
class BasicTween {
public:
    // Ease of the whole tween. overshoot: Back's overshoot, Elastic's amplitude, Flash's flash count.
    // period: Elastic's period, Flash's weighting (-1..1). See EaseFunctions.
    Self SetEase(Ease ease) { return SetEase(ease, 1.70158f, 0.0f); }
    Self SetEase(Ease ease, float overshoot) { return SetEase(ease, overshoot, 0.0f); }
    Self SetEase(Ease ease, float overshoot, float period) {
        detail::TweenControl::SetEase(core_, ease, overshoot, period);
        return self();
    }
    // A designer curve as the ease: its time span is stretched over the tween, its value is the
    // fraction of the change (a curve ending below 1 ends the tween short of its end value).
    Self SetEase(const AnimationCurve& curve) {
        detail::TweenControl::SetEaseCurve(core_, curve);
        return self();
    }
    // Seconds to wait before the tween starts (and reads its start value).
    Self SetDelay(float seconds) {
        detail::TweenControl::SetDelay(core_, seconds);
        return self();
    }
    // Total number of loops (-1 endless, 0 counts as 1).
    Self SetLoops(int count, LoopType type = LoopType::Restart) {
        detail::TweenControl::SetLoops(core_, count, type);
        return self();
    }
    Self SetUpdate(UpdateKind kind) {
        detail::TweenControl::SetUpdate(core_, kind);
        return self();
    }
    // Plays from the end value given at creation to the current value: the target jumps to that value
    // now. With `relative` the start is the current value plus (rotations: turned by) the given one.
    // Value tweens only; ignored once the tween has started.
    Self From(bool relative = false) {
        detail::TweenControl::From(core_, relative);
        return self();
    }
    // The end value is an offset from the start value read when the tween starts.
    Self SetRelative(bool relative = true) {
        detail::TweenControl::SetRelative(core_, relative);
        return self();
    }
    // The object animated: Tweens::Kill(target) finds the tween by it, and once the object is destroyed
    // the tween is killed quietly at its next update (no setter, no callback of any kind).
    Self SetTarget(Object* target) {
        detail::TweenControl::SetTarget(core_, target);
        return self();
    }
    // When the tween starts playing, after its delay.
    Self OnStart(std::function<void()> fn) {
        return On(detail::TweenControl::Callback::Start, std::move(fn));
    }
    // Every frame the tween renders, after the setter.
    Self OnUpdate(std::function<void()> fn) {
        return On(detail::TweenControl::Callback::Update, std::move(fn));
    }
    // Each time a loop ends (the last one too).
    Self OnStepComplete(std::function<void()> fn) {
        return On(detail::TweenControl::Callback::StepComplete, std::move(fn));
    }
    // When the tween reaches its end (not when killed without completing).
    Self OnComplete(std::function<void()> fn) {
        return On(detail::TweenControl::Callback::Complete, std::move(fn));
    }
    // When the tween dies for any reason other than its target being destroyed or an engine reset:
    // after OnComplete at its end, or on Kill.
    Self OnKill(std::function<void()> fn) { return On(detail::TweenControl::Callback::Kill, std::move(fn)); }

    // Stops the tween for good. With `complete`: first jumps to the end value and calls OnComplete.
    void Kill(bool complete = false) const { detail::TweenControl::Kill(core_, complete); }
    // Jumps to the end value, calls OnComplete, then kills (endless loops end their current loop).
    // Callbacks inside a sequence are skipped unless `withCallbacks`.
    void Complete(bool withCallbacks = false) const { detail::TweenControl::Complete(core_, withCallbacks); }
    void Pause() const { detail::TweenControl::Pause(core_, true); }
    void Play() const { detail::TweenControl::Pause(core_, false); }

    // Alive: not yet completed or killed (paused and delayed tweens are active).
    bool IsActive() const { return detail::TweenControl::IsActive(core_); }
    bool IsPlaying() const { return detail::TweenControl::IsPlaying(core_); }
    explicit operator bool() const { return IsActive(); }
    // Seconds played after the delay (all loops, or within the current loop).
    float Elapsed(bool includeLoops = true) const {
        return detail::TweenControl::Elapsed(core_, includeLoops);
    }
    // Seconds of one loop, or of all loops (infinity when endless); delays excluded.
    float Duration(bool includeLoops = true) const {
        return detail::TweenControl::Duration(core_, includeLoops);
    }
    int CompletedLoops() const { return detail::TweenControl::CompletedLoops(core_); }

    // Two handles to the same tween (empty handles are equal to each other).
    template <class Other>
    bool operator==(const BasicTween<Other>& other) const {
        return !core_.owner_before(other.weakCore()) && !other.weakCore().owner_before(core_);
    }

    const std::weak_ptr<detail::TweenCore>& weakCore() const { return core_; }

protected:
    BasicTween() = default;
    explicit BasicTween(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    std::weak_ptr<detail::TweenCore> core_;

private:
    Self self() const { return static_cast<const Self&>(*this); }
    Self On(detail::TweenControl::Callback which, std::function<void()> fn) {
        detail::TweenControl::SetCallback(core_, which, std::move(fn));
        return self();
    }
};

// The handle to a tween (a value tween, a delayed call, or a sequence seen as a tween).
class Tween : public BasicTween<Tween> {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<detail::TweenCore> core) : BasicTween(std::move(core)) {}
    template <class Other>
    Tween(const BasicTween<Other>& other) : BasicTween(other.weakCore()) {}
};

}  // namespace th
