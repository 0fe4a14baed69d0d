/*
 * Forwards each call to the ads controller WalletAds currently holds; without one, IsReady is
 * false and Show drops the callback uncalled.
 */
#include "ui/RewardedAds.h"

#include <utility>

#include "data/WalletAds.h"

namespace th {

bool RewardedAds::ControllerExists() {
    return WalletAds::current() != nullptr;
}

bool RewardedAds::IsReady() {
    const WalletAds* ads = WalletAds::current();
    return ads && ads->RewardedAdsIsReady();
}

void RewardedAds::Show(int32_t rewardType, std::function<void()> act) {
    if (WalletAds* ads = WalletAds::current()) ads->ShowRewardedAd(rewardType, std::move(act));
}

}  // namespace th
