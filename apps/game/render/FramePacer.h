#pragma once

namespace th::app {

// Keeps a window's frames at the display's pace when its buffer swap does not wait for the display
// (no vertical sync, as on a virtual X server): each frame starts one period after the last, or at
// once when the game has fallen behind (no catching up with a burst of short frames).
class FramePacer {
public:
    // Frames a second to pace at: the display's refresh rate when it reports one, else the game's
    // target frame rate; 0 (no pacing) when neither is known.
    static int RateFor(int displayHz, int targetFps);
    // Seconds to wait, from `now` (seconds on a steady clock), before the next frame starts at `rate`.
    double WaitBefore(double now, int rate);

    // Whether the swap says it waits for the display; some (a virtual X server's) say so and do not.
    void TrustSwap(bool waits) { swapWaits_ = waits; }
    // Called as each frame ends: a frame much shorter than the display's period shows the swap does
    // not wait after all, and from then on WaitBefore paces the frames. True while the swap paces them.
    bool SwapPaces(double now, int rate);

private:
    double nextFrameAt_ = 0.0;
    double lastFrameEnd_ = -1.0;
    bool swapWaits_ = false;
};

}  // namespace th::app
