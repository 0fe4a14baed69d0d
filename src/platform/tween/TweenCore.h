#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Object.h"
#include "platform/time/Time.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/TweenEnums.h"

namespace th::detail {

// Float seconds as the decimal they were written as: 0.3f becomes 0.3, not 0.30000001192092896, so a
// 0.3 s tween lasts exactly 18 frames of 1/60 s. Negative and non-finite times count as 0.
double SecondsFromFloat(float seconds);

// The shared state of one tween or sequence: settings, play state and callbacks. Game code only
// ever holds it weakly through a Tween or Sequence handle; the tween manager (or the sequence a tween
// was put in) owns it.
//
// Timing: the tween keeps its own clock of the frame deltas it was given (added as base + n * step,
// like the engine's time, so 18 frames of 1/60 s are exactly 0.3 s). The delay runs first, then the
// loops; a frame that crosses a boundary carries its overshoot into what follows.
class TweenCore {
public:
    // Times within this of a boundary count as reaching it (double rounding of sums, never a frame).
    static constexpr double kTimeEpsilon = 1e-9;

    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // --- settings ---
    double duration = 0.0;
    double delay = 0.0;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = 1.70158f;
    float period = 0.0f;
    std::shared_ptr<const AnimationCurve> curve;
    UpdateKind updateKind = UpdateKind::Scaled;
    bool relative = false;

    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onStepComplete;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    // --- state ---
    bool alive() const { return alive_; }
    bool paused() const { return paused_; }
    bool started() const { return started_; }
    bool nested() const { return nested_; }
    bool completing() const { return completing_; }
    int64_t createdFrame() const { return createdFrame_; }
    // Seconds played after the delay (all loops), as last rendered.
    double position() const { return position_; }
    int currentLoop() const { return currentLoop_; }
    double clockSeconds() const { return clock_.value(); }
    // Delay plus every loop (infinite for endless loops).
    double fullDuration() const;

    void SetTarget(Object* target);
    bool HasTarget(const ObjectHandle* handle) const { return target_ && target_.get() == handle; }
    bool TargetGone() const { return target_ && !target_->object; }

    void SetPaused(bool paused) { paused_ = paused; }
    void MarkCreated(int64_t frame) { createdFrame_ = frame; }
    void MarkNested() {
        nested_ = true;
        ++s_retired;
    }
    // Counts tweens that died or moved into a sequence, so the manager knows when to sweep its list.
    static inline uint64_t s_retired = 0;

    // One frame of the manager's update for a top-level tween: advance the clock, render, and on
    // reaching the end call OnComplete and die.
    void Tick(double scaledDelta, double unscaledDelta);
    // Jumps to the end (finishing the current loop when endless), then OnComplete and OnKill.
    // Sequence callbacks on the way run only with `withCallbacks`.
    void CompleteNow(bool withCallbacks);
    // Dies: the tween stops for good; OnKill runs when asked (not for a quiet kill).
    virtual void Die(bool callOnKill);

    // Renders the tween at `p` seconds after its delay. Returns true when that is the end of its last
    // loop. Starts the tween (capturing start values) on first use. Fires OnStart, OnUpdate and
    // OnStepComplete when `callbacks`.
    bool GotoPosition(double p, bool callbacks);
    // Renders the end of the last loop (or of the current one when endless), no callbacks.
    void RenderEnd(bool callbacks);

    // Kills (quietly) tweens inside this one whose target is `handle`; returns how many.
    virtual int KillNestedByTarget(const ObjectHandle* /*handle*/) { return 0; }
    virtual bool HasNestedTarget(const ObjectHandle* /*handle*/) const { return false; }
    // Value tweens only: start from `endValue` towards the current value (see Tween::From).
    virtual bool ApplyFrom(bool /*relativeFrom*/) { return false; }

    // Sequence bookkeeping: whether this tween reached its end since it was last rewound.
    bool passDone = false;

protected:
    TweenCore() = default;

    // Captures start values (value tweens) or locks the timeline (sequences).
    virtual void Startup() = 0;
    // Shows loop `loop` at fraction `t` (0..1) of it.
    virtual void Render(int loop, double t, bool callbacks) = 0;

    // The ease applied to fraction f of a loop.
    float EaseAt(float f) const;
    // True when loop `loop` plays backwards (odd loops of a yoyo).
    bool Backward(int loop) const { return loopType == LoopType::Yoyo && (loop & 1) != 0; }

    bool alive_ = true;

private:
    bool paused_ = false;
    bool started_ = false;
    bool nested_ = false;
    bool completing_ = false;
    int64_t createdFrame_ = 0;
    TimeTotal clock_;
    double position_ = 0.0;
    int currentLoop_ = 0;
    int stepLoop_ = 0;
    std::shared_ptr<ObjectHandle> target_;
};

}  // namespace th::detail
