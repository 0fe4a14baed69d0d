#pragma once

namespace th {

// The frame timer of the frame animations: when `timer` has reached one frame's `period`, the period
// is taken off and the next frame is due (at most one per rendered frame). Sums of frame times carry
// float rounding (six sixtieths come to a hair under a tenth), so a timer within a millionth of a
// second of the period counts as there.
struct FrameClock {
    static constexpr float kSlack = 1e-6f;

    static bool Due(float& timer, float period) {
        if (timer + kSlack < period) return false;
        timer -= period;
        return true;
    }
};

}  // namespace th
