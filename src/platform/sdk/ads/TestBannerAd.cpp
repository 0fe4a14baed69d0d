/*
 * Serves a test banner by passing work between two threads. LoadAd posts a delayed answer to the
 * network's thread, a successful answer hops to the main thread to build the strip, and the loaded
 * and paid events are fired back on the network's thread. Each hop holds the banner weakly and
 * checks destroyed_ again, so a banner released or destroyed midway ends the chain without events.
 */
#include "platform/sdk/ads/TestBannerAd.h"

#include <chrono>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/http/MainThreadDispatcher.h"
#include "platform/sdk/SdkThread.h"
#include "platform/sdk/ads/TestAdNetwork.h"
#include "platform/sdk/ads/TestAdOverlay.h"
#include "platform/sdk/ads/TestAdPresenter.h"

namespace th {

TestBannerAd::TestBannerAd(std::shared_ptr<TestAdNetwork> network, std::string adUnitId, AdPosition position)
    : network_(network), adUnitId_(std::move(adUnitId)), position_(position) {}

// The strip goes with Destroy (main thread); the last reference may be dropped on any thread.
TestBannerAd::~TestBannerAd() = default;

bool TestBannerAd::visible() const {
    return overlay_ && overlay_->gameObject()->activeSelf();
}

TestAdOverlay* TestBannerAd::overlay() const {
    return overlay_.get();
}

void TestBannerAd::LoadAd() {
    auto network = network_.lock();
    if (!network || destroyed_) return;
    // The outcome is decided and the unit settings are copied at request time; the delayed steps
    // use these values, not the settings in force when they run.
    std::optional<AdError> error = network->DecideLoad(AdFormat::Banner);
    TestAdUnitSettings unit = network->settings().banner;
    std::weak_ptr<TestBannerAd> weak = weak_from_this();
    std::uint64_t session = MainThreadDispatcher::session();
    MainThreadDispatcher::EnsureInstalled();
    auto thread = network->thread_;
    thread->Post(
        [weak, error, unit, session, thread] {
            auto self = weak.lock();
            if (!self || self->destroyed_) return;
            if (error) {
                self->OnBannerAdLoadFailed.Fire(*error);
                return;
            }
            // The strip is drawn on the main thread; the network then reports the load and the
            // impression's revenue from its own.
            MainThreadDispatcher::Post(session, [weak, unit, thread] {
                auto banner = weak.lock();
                if (!banner || banner->destroyed_) return;
                // Set before Present so that later Show calls may draw. If Hide came while the
                // load was pending, the strip is built but stays inactive, since Present applies
                // wantVisible_.
                banner->loaded_ = true;
                banner->Present();
                thread->Post([weak, unit] {
                    auto b = weak.lock();
                    if (!b || b->destroyed_) return;
                    b->OnBannerAdLoaded.Fire();
                    b->OnAdPaid.Fire({unit.paidMicros, unit.currency});
                });
            });
        },
        std::chrono::milliseconds(unit.latencyMs));
}

void TestBannerAd::Present() {
    // The strip is built once; a repeated load or Show reuses it and only updates its visibility.
    if (!overlay_) {
        TestAdCreative creative;
        creative.format = AdFormat::Banner;
        creative.adUnitId = adUnitId_;
        creative.position = position_;
        std::weak_ptr<TestBannerAd> weak = weak_from_this();
        auto network = network_.lock();
        std::shared_ptr<SdkThread> thread = network ? network->thread_ : nullptr;
        // The overlay holds the banner weakly, so the strip on screen does not keep it alive. Taps
        // are handed to the network's thread, where the other banner events fire too.
        creative.onClicked = [weak, thread] {
            if (thread)
                thread->Post([weak] {
                    if (auto b = weak.lock(); b && !b->destroyed_) b->OnAdClicked.Fire();
                });
        };
        overlay_ = TestAdPresenter::Present(std::move(creative));
    }
    if (overlay_) overlay_->gameObject()->SetActive(wantVisible_);
}

void TestBannerAd::Show() {
    wantVisible_ = true;
    // Before a load has succeeded, only the wish is recorded, and the load's own Present call acts
    // on it.
    if (loaded_) Present();
}

void TestBannerAd::Hide() {
    wantVisible_ = false;
    if (overlay_) overlay_->gameObject()->SetActive(false);
}

void TestBannerAd::Destroy() {
    // The flag goes up first, so steps already queued on either thread see it and stop before they
    // touch the overlay or fire events.
    destroyed_ = true;
    if (overlay_) TestAdPresenter::Dismiss(overlay_.get());
    overlay_ = nullptr;
    OnBannerAdLoaded.Clear();
    OnBannerAdLoadFailed.Clear();
    OnAdClicked.Clear();
    OnAdPaid.Clear();
}

}  // namespace th
