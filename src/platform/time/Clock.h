#pragma once

#include <chrono>

namespace th {

// Source of real time for the frame loop. Headless runs use a FixedClock so every frame lasts
// exactly the same and tests can state times to the hundredth of a second.
class Clock {
public:
    virtual ~Clock() = default;
    // Real seconds that pass during the frame about to be stepped.
    virtual double NextFrameSeconds() = 0;
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(double frameSeconds = 1.0 / 60.0) : frameSeconds_(frameSeconds) {}
    double NextFrameSeconds() override { return frameSeconds_; }
    void SetFrameSeconds(double s) { frameSeconds_ = s; }
    double frameSeconds() const { return frameSeconds_; }

private:
    double frameSeconds_;
};

class RealClock final : public Clock {
public:
    RealClock() : last_(std::chrono::steady_clock::now()) {}
    double NextFrameSeconds() override {
        auto now = std::chrono::steady_clock::now();
        double s = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        return s;
    }

private:
    std::chrono::steady_clock::time_point last_;
};

}  // namespace th
