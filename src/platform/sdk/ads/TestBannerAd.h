#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/core/Ptr.h"
#include "platform/sdk/ads/BannerAd.h"
#include "platform/sdk/ads/TestAdSettings.h"

namespace th {

class SdkThread;
class TestAdOverlay;
class TestAdNetwork;

// A banner view of the test network: a strip across the top or bottom of the screen while shown.
// A loaded banner is visible at once (as the real views are); Hide and Show toggle it.
class TestBannerAd : public BannerAd, public std::enable_shared_from_this<TestBannerAd> {
public:
    TestBannerAd(std::shared_ptr<TestAdNetwork> network, std::string adUnitId, AdPosition position);
    ~TestBannerAd() override;

    const std::string& adUnitId() const override { return adUnitId_; }
    AdPosition position() const override { return position_; }
    void LoadAd() override;
    void Show() override;
    void Hide() override;
    void Destroy() override;
    bool visible() const override;
    TestAdOverlay* overlay() const;

private:
    void Present();

    std::weak_ptr<TestAdNetwork> network_;
    std::string adUnitId_;
    AdPosition position_;
    std::atomic<bool> loaded_{false};
    std::atomic<bool> destroyed_{false};
    bool wantVisible_ = true;
    Ptr<TestAdOverlay> overlay_;
};

}  // namespace th
