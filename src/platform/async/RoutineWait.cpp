/*
 * Wraps each kind of routine wait in an awaitable that hands its FrameWait to the routine
 * scheduler when the routine suspends.
 */
#include "platform/async/RoutineWait.h"

namespace th {

using detail::FrameWait;

RoutineWait NextFrame() {
    return RoutineWait(FrameWait::NextFrame());
}

// The clock is chosen here: game time for this wait, real time for the one below.
RoutineWait WaitForSeconds(double seconds) {
    return RoutineWait(FrameWait::Seconds(FrameWait::Kind::GameTime, seconds));
}

RoutineWait WaitForSecondsRealtime(double seconds) {
    return RoutineWait(FrameWait::Seconds(FrameWait::Kind::RealTime, seconds));
}

RoutineWait WaitUntil(std::function<bool()> condition) {
    return RoutineWait(FrameWait::Until(std::move(condition)));
}

RoutineWait WaitWhile(std::function<bool()> condition) {
    return RoutineWait(FrameWait::While(std::move(condition)));
}

RoutineWait WaitForEndOfFrame() {
    return RoutineWait(FrameWait::EndOfFrame());
}

}  // namespace th
