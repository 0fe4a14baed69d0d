#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>

#include "platform/sdk/ads/AdNetwork.h"
#include "platform/sdk/ads/TestAdSettings.h"

namespace th {

class SdkThread;

// The ad network of desktop and test builds: serves test ads by ad unit id with the latency, fill
// rate and failures of its settings, answers on its own thread as a real network does, and draws
// its ads in the game (TestAdPresenter). Paid events carry the settings' micro-unit values.
class TestAdNetwork : public AdNetwork, public std::enable_shared_from_this<TestAdNetwork> {
public:
    explicit TestAdNetwork(TestAdSettings settings = {});
    ~TestAdNetwork() override;

    void Initialize(InitCallback onInitialized) override;
    std::shared_ptr<BannerAd> CreateBanner(const std::string& adUnitId, AdPosition position) override;
    void Load(AdFormat format, const std::string& adUnitId, LoadCallback onLoaded) override;
    void OpenAdInspector(std::function<void()> onClosed) override;

    TestAdSettings settings() const;
    // Changes how later requests are served (tests: a failing or empty network).
    void SetSettings(TestAdSettings settings);
    // Load requests of a format so far.
    int loadRequests(AdFormat format) const;
    SdkThread& thread() { return *thread_; }
    // Blocks until the network has answered everything due by now.
    void WaitIdle();

    // The "ads" settings of a settings file's JSON text; the defaults (logged) when it is unreadable.
    static TestAdSettings ParseSettings(std::string_view json);

    // The network's answer to one load request, decided when it is made.
    std::optional<AdError> DecideLoad(AdFormat format);

private:
    friend class TestBannerAd;

    std::shared_ptr<SdkThread> thread_;
    mutable std::mutex mutex_;
    TestAdSettings settings_;
    std::mt19937 random_;
    std::array<int, 4> failLoadsLeft_{};
    std::array<int, 4> requests_{};
    int responseCount_ = 0;
};

}  // namespace th
