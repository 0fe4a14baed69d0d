#pragma once

#include <functional>
#include <string>

#include "platform/sdk/SdkSignal.h"
#include "platform/sdk/ads/AdTypes.h"

namespace th {

// A loaded interstitial, rewarded or app-open ad of the ad network. Show, CanShowAd and Destroy are
// called on the main thread; every event fires on the network's own thread.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;

    virtual AdFormat format() const = 0;
    virtual const std::string& adUnitId() const = 0;
    // Loaded, not shown yet and not destroyed.
    virtual bool CanShowAd() const = 0;
    // Shows the ad over the game. A rewarded ad calls `onReward` (network thread) when it was watched
    // long enough; other formats ignore it.
    virtual void Show(std::function<void(Reward)> onReward = {}) = 0;
    virtual void Destroy() = 0;
    // Which ad source filled the request, for the log.
    virtual std::string GetResponseInfo() const = 0;

    SdkSignal<AdValue> OnAdPaid;
    SdkSignal<> OnAdImpressionRecorded;
    SdkSignal<> OnAdClicked;
    SdkSignal<> OnAdFullScreenContentOpened;
    SdkSignal<> OnAdFullScreenContentClosed;
    SdkSignal<AdError> OnAdFullScreenContentFailed;
};

}  // namespace th
