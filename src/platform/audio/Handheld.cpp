#include "platform/audio/Handheld.h"

#include "platform/core/Engine.h"
#include "platform/time/Time.h"

namespace th {

namespace {

struct VibrationState {
    std::vector<double> times;
    std::function<void()> vibrator;
};

VibrationState& S() {
    static VibrationState* state = [] {
        auto* s = new VibrationState();
        Engine::AddResetHook([] { S().times.clear(); });
        return s;
    }();
    return *state;
}

}  // namespace

void Handheld::Vibrate() {
    VibrationState& s = S();
    s.times.push_back(Time::unscaledTimeAsDouble());
    if (s.vibrator) s.vibrator();
}

int Handheld::vibrationCount() {
    return static_cast<int>(S().times.size());
}

std::vector<double> Handheld::vibrationTimes() {
    return S().times;
}

void Handheld::SetVibrator(std::function<void()> vibrator) {
    S().vibrator = std::move(vibrator);
}

void Handheld::ClearVibrations() {
    S().times.clear();
}

}  // namespace th
