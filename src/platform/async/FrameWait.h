#pragma once

#include <cstdint>
#include <functional>

namespace th::detail {

// One wait of a routine or a task, checked by the main loop. A wait never ends in the frame it began;
// a timed wait ends in the first frame whose clock reading reaches its start reading plus its length.
class FrameWait {
public:
    enum class Kind : uint8_t { None, NextFrame, GameTime, UnscaledTime, RealTime, Until, While, EndOfFrame };

    FrameWait() = default;
    static FrameWait NextFrame() { return FrameWait(Kind::NextFrame, 0.0, {}); }
    static FrameWait Seconds(Kind clock, double seconds) { return FrameWait(clock, seconds, {}); }
    static FrameWait Until(std::function<bool()> condition) {
        return FrameWait(Kind::Until, 0.0, std::move(condition));
    }
    static FrameWait While(std::function<bool()> condition) {
        return FrameWait(Kind::While, 0.0, std::move(condition));
    }
    static FrameWait EndOfFrame() { return FrameWait(Kind::EndOfFrame, 0.0, {}); }

    Kind kind() const { return kind_; }
    // For condition waits: whether the condition already lets the waiter go on. May throw (the
    // condition is game code).
    bool conditionMet() const;
    // Records the frame and clock reading the wait starts at.
    void Begin(uint64_t endOfFramePass);
    // Whether the wait is over, checked in the after-update phase (every kind but end of frame).
    bool Due() const;
    // Whether an end-of-frame wait is over in the given end-of-frame pass.
    bool DueAtEndOfFrame(uint64_t pass) const { return beganInPass_ < pass; }

private:
    FrameWait(Kind kind, double seconds, std::function<bool()> condition)
        : kind_(kind), seconds_(seconds), condition_(std::move(condition)) {}
    static double Now(Kind clock);

    Kind kind_ = Kind::None;
    double seconds_ = 0.0;
    double target_ = 0.0;
    int64_t frame_ = 0;
    uint64_t beganInPass_ = 0;
    std::function<bool()> condition_;
};

}  // namespace th::detail
