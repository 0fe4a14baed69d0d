#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdk/ads/AdTypes.h"
#include "platform/sdk/ads/TestAdUnitSettings.h"
#include "platform/serial/Reflect.h"

namespace th {

// The test ad network's behaviour, the "ads" part of the data folder's "sdk.json". The defaults
// fill every request quickly, so the game always has its ads.
struct TestAdSettings {
    int initLatencyMs = 100;
    // The mediation adapters reported after initialisation; all of them ready.
    std::vector<std::string> adapters = {"TestMediation.Network", "TestMediation.Backfill"};
    TestAdUnitSettings banner;
    TestAdUnitSettings interstitial;
    TestAdUnitSettings rewarded;
    TestAdUnitSettings appOpen;
    // Real seconds a rewarded ad plays before it grants its reward and can be closed.
    float rewardSeconds = 5.0f;
    // Real seconds before an interstitial or app-open ad shows its close button.
    float closeSeconds = 1.0f;
    std::string rewardType = "Reward";
    double rewardAmount = 1.0;
    // Seed of the fill decisions, so a run with a fill rate is repeatable.
    std::uint32_t seed = 1;

    // The settings of one format.
    const TestAdUnitSettings& unit(AdFormat format) const {
        switch (format) {
            case AdFormat::Banner:
                return banner;
            case AdFormat::Rewarded:
                return rewarded;
            case AdFormat::AppOpen:
                return appOpen;
            default:
                return interstitial;
        }
    }

    TH_FIELDS(initLatencyMs, adapters, banner, interstitial, rewarded, appOpen, rewardSeconds, closeSeconds,
              rewardType, rewardAmount, seed)
};

}  // namespace th
