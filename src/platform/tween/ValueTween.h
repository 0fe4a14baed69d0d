#pragma once

#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/tween/TweenCore.h"

namespace th {

// The value types a tween can drive.
template <class T>
concept TweenValue = std::is_same_v<T, float> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
    std::is_same_v<T, Quaternion> || std::is_same_v<T, Color>;

namespace detail {

// How each value type interpolates and accumulates: straight lines for numbers, vectors and colours;
// spherical interpolation and composition for rotations.
template <class T>
struct TweenMath {
    static T Lerp(const T& a, const T& b, float t) { return a + (b - a) * t; }
    static T Change(const T& start, const T& end) { return end - start; }
    static T Offset(const T& value, const T& change) { return value + change; }
    static T Relative(const T& start, const T& by) { return start + by; }
};

template <>
struct TweenMath<Quaternion> {
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
        return Quaternion::SlerpUnclamped(a, b, t);
    }
    // The rotation that takes start to end (applied on the left).
    static Quaternion Change(const Quaternion& start, const Quaternion& end) {
        return Quaternion::Normalize(end * Quaternion::Inverse(Quaternion::Normalize(start)));
    }
    static Quaternion Offset(const Quaternion& value, const Quaternion& change) {
        return Quaternion::Normalize(change * value);
    }
    // Relative rotations turn by `by` in the start's own frame.
    static Quaternion Relative(const Quaternion& start, const Quaternion& by) {
        return Quaternion::Normalize(start * by);
    }
};

// Euler angles change by the shortest turn per axis; exactly half a turn keeps the sign asked for.
inline float ShortestTurn(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

// A tween of one value between a getter and a setter. The getter is read once, when the tween
// starts (after its delay); the setter gets the value every frame it plays.
template <TweenValue T>
class ValueTween final : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    ValueTween(Getter getter, Setter setter, const T& endValue, double seconds)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue) {
        duration = seconds;
    }

    // Rotation shortcuts: Vector3 values are Euler angles that turn the short way round.
    void SetShortestEuler() { shortestEuler_ = true; }

    bool ApplyFrom(bool relativeFrom) override {
        if (started() || fromApplied_) return false;
        T current = getter_();
        T from = relativeFrom ? TweenMath<T>::Relative(current, end_) : end_;
        end_ = current;
        start_ = from;
        fromApplied_ = true;
        setter_(from);
        return true;
    }

protected:
    void Startup() override {
        if (!fromApplied_) {
            start_ = getter_();
            if (relative) {
                end_ = TweenMath<T>::Relative(start_, end_);
            } else if constexpr (std::is_same_v<T, Vector3>) {
                if (shortestEuler_) {
                    end_ = start_ + Vector3(ShortestTurn(end_.x - start_.x), ShortestTurn(end_.y - start_.y),
                                            ShortestTurn(end_.z - start_.z));
                }
            }
        }
        change_ = TweenMath<T>::Change(start_, end_);
        loopIndex_ = 0;
        loopStart_ = start_;
        loopEnd_ = end_;
    }

    void Render(int loop, double t, bool /*callbacks*/) override {
        MoveToLoop(loop);
        double f = Backward(loop) ? 1.0 - t : t;
        float e = EaseAt(static_cast<float>(f));
        // The exact ends, not a lerp that lands a rounding error beside them.
        if (e == 1.0f) {
            setter_(loopEnd_);
        } else if (e == 0.0f) {
            setter_(loopStart_);
        } else {
            setter_(TweenMath<T>::Lerp(loopStart_, loopEnd_, e));
        }
    }

private:
    // Incremental loops move the whole range on by the change once per loop.
    void MoveToLoop(int loop) {
        if (loopType != LoopType::Incremental || loop == loopIndex_) return;
        if (loop < loopIndex_) {
            loopIndex_ = 0;
            loopStart_ = start_;
            loopEnd_ = end_;
        }
        while (loopIndex_ < loop) {
            loopStart_ = loopEnd_;
            loopEnd_ = TweenMath<T>::Offset(loopEnd_, change_);
            ++loopIndex_;
        }
    }

    Getter getter_;
    Setter setter_;
    T start_{};
    T end_{};
    T change_{};
    T loopStart_{};
    T loopEnd_{};
    int loopIndex_ = 0;
    bool fromApplied_ = false;
    bool shortestEuler_ = false;
};

}  // namespace detail
}  // namespace th
