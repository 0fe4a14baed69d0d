#pragma once

#include <string>

#include "platform/serial/Reflect.h"

namespace th {

// The ads settings shipped with the game (resource "Quor/AdsSetting"): ad unit ids and the default
// cooldowns.
struct AdsInfoSetting {
    std::string bannerId;
    std::string interstitialId;
    std::string rewardId;
    std::string appOpenId;
    float interstitialAdsCd = 30.0f;  // seconds; the first INTER_ADS
    float forceAdsCd = 60.0f;         // seconds; the first FORCE_ADS
    bool needAppOpenAdsProtection = false;
    float appOpenAdsProtectionCd = 5.0f;  // seconds of the start screen's advertising window
    bool topBanner = false;

    TH_FIELDS(bannerId, interstitialId, rewardId, appOpenId, interstitialAdsCd, forceAdsCd,
              needAppOpenAdsProtection, appOpenAdsProtectionCd, topBanner)
};

}  // namespace th
