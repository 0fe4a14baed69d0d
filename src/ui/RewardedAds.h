#pragma once

#include <cstdint>
#include <functional>

namespace th {

// The rewarded advertisements panels offer, through the ads controller the wallet knows (the live
// ads controller registers itself there).
class RewardedAds {
public:
    // The ads controller's reward kinds the panels use.
    static constexpr int32_t kDoubleMoney = 2;  // the ending's double reward
    static constexpr int32_t kGetSkin = 4;      // a purchase paid by an advertisement

    static bool ControllerExists();
    static bool IsReady();
    // Shows one; `act` runs on the main thread only when the reward is granted. Nothing without a
    // controller.
    static void Show(int32_t rewardType, std::function<void()> act);
};

}  // namespace th
