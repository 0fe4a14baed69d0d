/*
 * Records the unscaled time of each vibration call, then passes the call to a handler if one is
 * installed; an engine reset clears the times but keeps the handler.
 */
#include "platform/audio/Handheld.h"

#include "platform/core/Engine.h"
#include "platform/time/Time.h"

namespace th {

namespace {

struct VibrationState {
    std::vector<double> times;
    std::function<void()> vibrator;
};

VibrationState& Vibration() {
    static VibrationState* state = [] {
        auto* s = new VibrationState();
        // Added once, when the state is first created.
        Engine::AddResetHook([] { Vibration().times.clear(); });
        return s;
    }();
    return *state;
}

}  // namespace

void Handheld::Vibrate() {
    VibrationState& s = Vibration();
    // Recorded before the handler runs, so a handler that reads the count sees this call included.
    s.times.push_back(Time::unscaledTimeAsDouble());
    if (s.vibrator) s.vibrator();
}

int Handheld::vibrationCount() {
    return static_cast<int>(Vibration().times.size());
}

std::vector<double> Handheld::vibrationTimes() {
    return Vibration().times;
}

void Handheld::SetVibrator(std::function<void()> vibrator) {
    Vibration().vibrator = std::move(vibrator);
}

void Handheld::ClearVibrations() {
    Vibration().times.clear();
}

}  // namespace th
