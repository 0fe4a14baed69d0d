#pragma once

#include <string>

#include "platform/sdk/SdkSignal.h"
#include "platform/sdk/ads/AdTypes.h"

namespace th {

// A banner view of the ad network: a strip at the top or bottom of the screen. Calls come from the
// main thread; events fire on the network's own thread.
class BannerAd {
public:
    virtual ~BannerAd() = default;

    virtual const std::string& adUnitId() const = 0;
    virtual AdPosition position() const = 0;
    // Requests a creative; OnBannerAdLoaded or OnBannerAdLoadFailed follows.
    virtual void LoadAd() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual bool visible() const = 0;

    SdkSignal<> OnBannerAdLoaded;
    SdkSignal<AdError> OnBannerAdLoadFailed;
    SdkSignal<> OnAdClicked;
    SdkSignal<AdValue> OnAdPaid;
};

}  // namespace th
