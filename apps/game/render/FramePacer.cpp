/*
 * Works out how long to hold back a frame, and whether the buffer swap already does so.
 */
#include "game/render/FramePacer.h"

#include <algorithm>

namespace th::app {

int FramePacer::RateFor(int displayHz, int targetFps) {
    if (displayHz > 0) return displayHz;
    return std::max(targetFps, 0);
}

double FramePacer::WaitBefore(double now, int rate) {
    if (rate <= 0) return 0.0;
    const double wait = std::max(0.0, nextFrameAt_ - now);
    // At rate 50, a call at 10.00 with the next frame due at 10.01 waits 0.01 s and moves the due
    // time to 10.03. A late call counts from now, which drops the lost time.
    nextFrameAt_ = std::max(now, nextFrameAt_) + 1.0 / rate;
    return wait;
}

bool FramePacer::SwapPaces(double now, int rate) {
    if (!swapWaits_) return false;
    // At 60 Hz, a gap under about 8.3 ms ends the trust until TrustSwap is called again.
    if (lastFrameEnd_ >= 0.0 && rate > 0 && now - lastFrameEnd_ < 0.5 / rate) swapWaits_ = false;
    lastFrameEnd_ = now;
    return swapWaits_;
}

}  // namespace th::app
