#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/core/Ptr.h"
#include "platform/sdk/ads/FullScreenAd.h"
#include "platform/sdk/ads/TestAdSettings.h"

namespace th {

class SdkThread;
class TestAdOverlay;

// An interstitial, rewarded or app-open ad of the test network. Showing it puts its overlay over
// the game (main thread); what the player does there comes back as events on the network's thread:
// opened, impression and paid at once, clicked on a tap, the reward when a rewarded ad has played
// long enough, closed on the close tap.
class TestFullScreenAd : public FullScreenAd, public std::enable_shared_from_this<TestFullScreenAd> {
public:
    TestFullScreenAd(std::shared_ptr<SdkThread> thread, AdFormat format, std::string adUnitId,
                     const TestAdSettings& settings, std::string responseInfo);
    ~TestFullScreenAd() override;

    AdFormat format() const override { return format_; }
    const std::string& adUnitId() const override { return adUnitId_; }
    bool CanShowAd() const override;
    void Show(std::function<void(Reward)> onReward = {}) override;
    void Destroy() override;
    std::string GetResponseInfo() const override { return responseInfo_; }

    // The overlay while the ad is on screen (tests and the launcher's scripts tap it).
    TestAdOverlay* overlay() const;

private:
    enum class State { Loaded, Showing, Shown, Destroyed };
    void OnSdk(std::function<void(TestFullScreenAd&)> event);

    std::shared_ptr<SdkThread> thread_;
    AdFormat format_;
    std::string adUnitId_;
    TestAdUnitSettings unit_;
    float rewardSeconds_;
    float closeSeconds_;
    Reward reward_;
    std::string responseInfo_;
    std::atomic<State> state_{State::Loaded};
    Ptr<TestAdOverlay> overlay_;
};

}  // namespace th
