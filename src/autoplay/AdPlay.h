#pragma once

#include <functional>

namespace th {

// Full-screen advertisements as a player meets them: the game may open one over a room or its
// ending (its interstitials start after the first rooms), and nothing under it answers a tap until
// the player waits for the ad's close button and taps it.
class AdPlay {
public:
    // Closes the full-screen ad shown now, if any, with a tap on its close button once that shows;
    // `frame` steps one frame. False when an ad is still shown after `maxFrames`.
    static bool CloseShownAd(const std::function<void()>& frame, int maxFrames);
};

}  // namespace th
