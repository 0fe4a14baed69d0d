#include "platform/async/FrameWait.h"

#include "platform/time/Time.h"

namespace th::detail {

namespace {
// Clock readings on the fixed clock are sums of equal steps; start + length may round a hair above
// the frame that reaches it. Far below any frame length, so no wait ever ends a frame early.
constexpr double kTimeTolerance = 1e-9;
}  // namespace

double FrameWait::Now(Kind clock) {
    switch (clock) {
        case Kind::GameTime:
            return Time::timeAsDouble();
        case Kind::UnscaledTime:
            return Time::unscaledTimeAsDouble();
        case Kind::RealTime:
            return Time::realtimeAsDouble();
        default:
            return 0.0;
    }
}

bool FrameWait::conditionMet() const {
    if (kind_ == Kind::Until) return condition_();
    if (kind_ == Kind::While) return !condition_();
    return false;
}

void FrameWait::Begin(uint64_t endOfFramePass) {
    frame_ = Time::frameCount();
    target_ = Now(kind_) + seconds_;
    beganInPass_ = endOfFramePass;
}

bool FrameWait::Due() const {
    if (Time::frameCount() == frame_) return false;
    switch (kind_) {
        case Kind::NextFrame:
            return true;
        case Kind::GameTime:
        case Kind::UnscaledTime:
        case Kind::RealTime:
            return Now(kind_) >= target_ - kTimeTolerance;
        case Kind::Until:
        case Kind::While:
            return conditionMet();
        case Kind::None:
        case Kind::EndOfFrame:
            return false;
    }
    return false;
}

}  // namespace th::detail
