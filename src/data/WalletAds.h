#pragma once

#include <cstdint>
#include <functional>

namespace th {

// What the wallet needs of the ads controller: whether a rewarded advertisement is ready, and showing
// one that runs a callback when the reward is granted. The live ads controller registers itself
// here and unregisters when it goes away; with none registered the wallet treats advertisements as
// available for IsCanBuy and refuses Buy with AD (nothing could show the advertisement).
class WalletAds {
public:
    // The ads controller's reward type for a purchase paid by an advertisement (GetSkin).
    static constexpr int32_t kRewardGetSkin = 4;

    virtual ~WalletAds() = default;
    virtual bool RewardedAdsIsReady() const = 0;
    virtual void ShowRewardedAd(int32_t rewardType, std::function<void()> act) = 0;

    static WalletAds* current();
    static void SetCurrent(WalletAds* ads);
    // Unregisters only when `ads` is the one registered.
    static void Clear(WalletAds* ads);

private:
    static inline WalletAds* current_ = nullptr;
};

}  // namespace th
