#pragma once

#include <functional>
#include <string>

#include "platform/sdk/ads/AdTypes.h"

namespace th {

// What one test ad shows and whom it tells about the player's actions (main thread).
struct TestAdCreative {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    AdPosition position = AdPosition::Bottom;  // banners
    float rewardSeconds = 5.0f;                // rewarded ads
    float closeSeconds = 1.0f;                 // interstitial and app-open ads
    std::string rewardText;                    // "1 Reward"

    std::function<void()> onClicked;
    std::function<void()> onRewarded;
    std::function<void()> onClosed;
};

}  // namespace th
