/*
 * Turns frame time into a rendered value and decides when a tween ends. Tick adds the frame's
 * delta to the clock, takes off the delay and hands the rest to GotoPosition, which picks the loop
 * and fraction for Render. CompleteNow goes straight to the end through RenderEnd. Callbacks may
 * kill the tween, so alive_ is read again before going on.
 */
#include "platform/tween/TweenCore.h"
#include "platform/core/Portable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/tween/EaseFunctions.h"

namespace th::detail {

// Printing the float and parsing the text as a double drops the digits that plain widening would
// add.
double SecondsFromFloat(float s) {
    if (!std::isfinite(s) || s <= 0.0f) return 0.0;
    char buf[32];
    auto res = ToChars(buf, buf + sizeof(buf), s);
    double d = s;
    FromChars(buf, res.ptr, d);
    return d;
}

double TweenCore::fullDuration() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return delay + duration * loops;
}

void TweenCore::SetTarget(Object* target) {
    // Holding the handle lets TargetGone notice a destroyed object; with null there is no target
    // to lose.
    target_ = target ? target->handle() : nullptr;
}

float TweenCore::EaseAt(float f) const {
    if (curve) {
        // Stretches the fraction over the curve's own length: with an end time of 2, f = 0.25
        // reads the curve at 0.5.
        float span = curve->endTime();
        return curve->Evaluate(span > 0.0f ? f * span : f);
    }
    return EaseFunctions::Evaluate(ease, f, overshoot, period);
}

void TweenCore::Tick(double scaledDelta, double unscaledDelta) {
    if (TargetGone()) {
        Die(false);
        return;
    }
    clock_.Add(updateKind == UpdateKind::Unscaled ? unscaledDelta : scaledDelta);
    double elapsed = clock_.value();
    if (elapsed < delay - kTimeEpsilon) return;
    bool done = GotoPosition(std::max(0.0, elapsed - delay), true);
    if (!alive_ || !done || completing_) return;
    // Set before the callback, so a CompleteNow call from inside onComplete returns at once
    // instead of completing twice.
    completing_ = true;
    if (onComplete) onComplete();
    Die(true);
}

bool TweenCore::GotoPosition(double p, bool callbacks) {
    if (!started_) {
        started_ = true;
        Startup();
        if (!alive_) return false;
        if (callbacks && onStart) {
            onStart();
            if (!alive_) return false;
            // OnStart may have destroyed the target outright: no setter call into it.
            if (TargetGone()) {
                Die(false);
                return false;
            }
        }
    }
    int loop;
    double t;
    bool done;
    if (duration <= 0.0) {
        // Zero length: every loop is over at once (an endless one keeps showing its end).
        done = loops >= 0;
        loop = loops >= 0 ? loops - 1 : 0;
        t = 1.0;
    } else if (loops >= 0 && p >= duration * loops - kTimeEpsilon) {
        done = true;
        loop = loops - 1;
        t = 1.0;
    } else {
        done = false;
        // With duration 0.5, three loops and p = 1.2, whole is 2, local is 0.2 and t is 0.4. The
        // epsilon can count a loop that is not quite reached, which makes local slightly negative,
        // hence the clamp.
        double whole = std::floor((p + kTimeEpsilon) / duration);
        loop = whole > 1e9 ? 1000000000 : static_cast<int>(whole);
        double local = std::max(0.0, p - whole * duration);
        t = std::min(1.0, local / duration);
    }
    position_ = p;
    currentLoop_ = loop;
    Render(loop, t, callbacks);
    if (!alive_) return false;
    if (callbacks && onUpdate) {
        onUpdate();
        if (!alive_) return false;
    }
    // A step that crosses several loops fires onStepComplete once, as only the latest count is
    // compared.
    int finishedLoops = done ? loop + 1 : loop;
    if (finishedLoops > stepLoop_) {
        stepLoop_ = finishedLoops;
        if (callbacks && onStepComplete) {
            onStepComplete();
            if (!alive_) return false;
        }
    } else if (finishedLoops < stepLoop_) {
        stepLoop_ = finishedLoops;  // rewound inside a sequence
    }
    return done;
}

void TweenCore::RenderEnd(bool callbacks) {
    if (!started_) {
        started_ = true;
        Startup();
        if (!alive_) return;
    }
    int loop = loops >= 0 ? std::max(0, loops - 1) : currentLoop_;
    position_ = loops >= 0 ? duration * loops : duration * (loop + 1);
    currentLoop_ = loop;
    Render(loop, 1.0, callbacks);
}

void TweenCore::CompleteNow(bool withCallbacks) {
    if (!alive_ || completing_ || nested_) return;
    if (TargetGone()) {
        Die(false);
        return;
    }
    completing_ = true;
    RenderEnd(withCallbacks);
    if (!alive_) return;
    if (onComplete) onComplete();
    Die(true);
}

void TweenCore::Die(bool callOnKill) {
    if (!alive_) return;
    // Cleared before onKill, so a Die call from inside it returns early.
    alive_ = false;
    ++s_retired;
    if (callOnKill && onKill) onKill();
}

}  // namespace th::detail
