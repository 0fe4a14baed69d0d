/*
 * Plays an ad network from settings: a load is counted and decided on the caller's thread, and its
 * answer is posted to the network's SdkThread with the configured latency. The posted job calls
 * back with either an error or a new TestFullScreenAd. One mutex guards the settings, the random
 * generator and the counters; it is not recursive, so methods that hold it must not call one
 * another.
 */
#include "platform/sdk/ads/TestAdNetwork.h"

#include <chrono>
#include <utility>

#include "platform/log/Debug.h"
#include "platform/sdk/SdkThread.h"
#include "platform/sdk/ads/TestBannerAd.h"
#include "platform/sdk/ads/TestFullScreenAd.h"
#include "platform/serial/JsonUtility.h"

namespace th {

namespace {

// The enum value is the slot in the four-entry arrays, so AppOpen (3) takes the last one; a
// further format needs larger arrays.
std::size_t Index(AdFormat format) {
    return static_cast<std::size_t>(format);
}

}  // namespace

TestAdNetwork::TestAdNetwork(TestAdSettings settings) : thread_(std::make_shared<SdkThread>()) {
    SetSettings(std::move(settings));
}

TestAdNetwork::~TestAdNetwork() {
    // Stopped explicitly because ads share ownership of the thread object, so dropping this
    // reference need not end it.
    thread_->Stop();
}

TestAdSettings TestAdNetwork::ParseSettings(std::string_view json) {
    auto parsed = JsonUtility::FromJson<TestAdSettings>(json);
    if (!parsed) {
        Debug::LogError("Test ad network: unreadable settings, using the defaults: " + parsed.error);
        return {};
    }
    return *parsed;
}

TestAdSettings TestAdNetwork::settings() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return settings_;
}

void TestAdNetwork::SetSettings(TestAdSettings settings) {
    std::lock_guard<std::mutex> lock(mutex_);
    settings_ = std::move(settings);
    // Reseeding and refilling the failure counts make equal settings give the same answers to the
    // same sequence of loads. The request counts carry on.
    random_.seed(settings_.seed);
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen})
        failLoadsLeft_[Index(f)] = settings_.unit(f).failLoads;
}

int TestAdNetwork::loadRequests(AdFormat format) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_[Index(format)];
}

void TestAdNetwork::WaitIdle() {
    thread_->WaitIdle();
}

std::optional<AdError> TestAdNetwork::DecideLoad(AdFormat format) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++requests_[Index(format)];
    // Planned failures come before the fill rate and use no random draw. With failLoads at 2, the
    // first two loads get this error and the third goes on to the fill check.
    if (failLoadsLeft_[Index(format)] > 0) {
        --failLoadsLeft_[Index(format)];
        return AdError{2, "Network error."};
    }
    float fill = settings_.unit(format).fillRate;
    // A rate of 1 or more skips the draw. At 0.25, a draw of 0.10 fills and one of 0.60 does not;
    // at 0 no draw fills.
    if (fill < 1.0f && std::uniform_real_distribution<float>(0.0f, 1.0f)(random_) >= fill)
        return AdError{3, "No fill."};
    return std::nullopt;
}

void TestAdNetwork::Initialize(InitCallback onInitialized) {
    TestAdSettings s = settings();
    std::vector<AdapterStatus> statuses;
    for (const std::string& name : s.adapters)
        statuses.push_back({name, "Ready", "Test adapter"});
    thread_->Post([onInitialized = std::move(onInitialized),
                   statuses = std::move(statuses)] { onInitialized(statuses); },
                  std::chrono::milliseconds(s.initLatencyMs));
}

std::shared_ptr<BannerAd> TestAdNetwork::CreateBanner(const std::string& adUnitId, AdPosition position) {
    // shared_from_this needs the network to be owned by a shared_ptr already; on a plain local
    // object it throws.
    return std::make_shared<TestBannerAd>(shared_from_this(), adUnitId, position);
}

void TestAdNetwork::Load(AdFormat format, const std::string& adUnitId, LoadCallback onLoaded) {
    std::optional<AdError> error = DecideLoad(format);
    // The job works on this copy, so a later SetSettings does not alter the latency or the ad of a
    // request already made.
    TestAdSettings s = settings();
    std::string response;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        response = "TestMediation.Network response " + std::to_string(++responseCount_) + " for " + adUnitId;
    }
    // Captured in place of the network itself, because the new ad takes shared ownership of the
    // thread.
    auto thread = thread_;
    thread_->Post(
        [thread, format, adUnitId, s, error, response, onLoaded = std::move(onLoaded)] {
            if (error) {
                // The error lives inside the job, so the callback must copy it if it is needed
                // after returning.
                onLoaded(nullptr, &*error);
                return;
            }
            onLoaded(std::make_shared<TestFullScreenAd>(thread, format, adUnitId, s, response), nullptr);
        },
        std::chrono::milliseconds(s.unit(format).latencyMs));
}

void TestAdNetwork::OpenAdInspector(std::function<void()> onClosed) {
    // The test network has nothing to inspect: it says so and closes at once.
    Debug::Log("Ad inspector: test ad network, " + std::to_string(settings().adapters.size()) +
               " adapters ready");
    // An empty callback is not posted, since calling it would throw on the network's thread.
    if (onClosed) thread_->Post(std::move(onClosed));
}

}  // namespace th
