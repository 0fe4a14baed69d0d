/*
 * Takes one full-screen ad through a single showing. Show claims the ad by moving state_ from
 * Loaded to Showing, fills a creative whose callbacks hold the ad, and gives it to
 * TestAdPresenter. What happens on the overlay comes back through those callbacks, and OnSdk posts
 * each result to the network's thread. No path returns state_ to Loaded, so an ad cannot be shown
 * twice.
 */
#include "platform/sdk/ads/TestFullScreenAd.h"

#include <cstdio>
#include <utility>

#include "platform/sdk/SdkThread.h"
#include "platform/sdk/ads/TestAdOverlay.h"
#include "platform/sdk/ads/TestAdPresenter.h"

namespace th {

namespace {

std::string RewardText(const Reward& reward) {
    char amount[32];
    std::snprintf(amount, sizeof amount, "%g", reward.Amount);
    return std::string(amount) + " " + reward.Type;
}

}  // namespace

TestFullScreenAd::TestFullScreenAd(std::shared_ptr<SdkThread> thread, AdFormat format, std::string adUnitId,
                                   const TestAdSettings& settings, std::string responseInfo)
    : thread_(std::move(thread)),
      format_(format),
      adUnitId_(std::move(adUnitId)),
      unit_(settings.unit(format)),
      rewardSeconds_(settings.rewardSeconds),
      closeSeconds_(settings.closeSeconds),
      reward_{settings.rewardType, settings.rewardAmount},
      responseInfo_(std::move(responseInfo)) {}

TestFullScreenAd::~TestFullScreenAd() = default;

bool TestFullScreenAd::CanShowAd() const {
    return state_ == State::Loaded;
}

TestAdOverlay* TestFullScreenAd::overlay() const {
    return overlay_.get();
}

// Needs the ad to be owned by a shared_ptr, because shared_from_this throws otherwise.
void TestFullScreenAd::OnSdk(std::function<void(TestFullScreenAd&)> event) {
    // The ad stays alive until its events have been delivered, even when the game lets go of it.
    thread_->Post([self = shared_from_this(), event = std::move(event)] { event(*self); });
}

void TestFullScreenAd::Show(std::function<void(Reward)> onReward) {
    State expected = State::Loaded;
    if (unit_.failShow || !state_.compare_exchange_strong(expected, State::Showing)) {
        // A failed exchange writes the actual state into expected, so a value other than Loaded
        // means the ad was used or destroyed. With failShow the exchange is skipped, expected
        // stays Loaded, and the error is code 3.
        bool used = expected != State::Loaded;
        AdError error{used ? 1 : 3,
                      used ? "The ad has already been used or destroyed." : "Test ad failed to show."};
        if (!used) state_ = State::Shown;
        OnSdk([error](TestFullScreenAd& ad) { ad.OnAdFullScreenContentFailed.Fire(error); });
        return;
    }
    TestAdCreative creative;
    creative.format = format_;
    creative.adUnitId = adUnitId_;
    creative.rewardSeconds = rewardSeconds_;
    creative.closeSeconds = closeSeconds_;
    creative.rewardText = RewardText(reward_);
    // The overlay keeps its ad alive: a player watching it gets the reward even when the game has
    // already let go of the ad.
    std::shared_ptr<TestFullScreenAd> self = shared_from_this();
    creative.onClicked = [self] { self->OnSdk([](TestFullScreenAd& ad) { ad.OnAdClicked.Fire(); }); };
    // onReward is captured in the callback itself, not held in an event, so the clearing in
    // Destroy does not take the reward away.
    creative.onRewarded = [self, onReward] {
        if (onReward) self->OnSdk([onReward](TestFullScreenAd& ad) { onReward(ad.reward_); });
    };
    creative.onClosed = [self] {
        self->overlay_ = nullptr;
        // Only Showing becomes Shown; an ad destroyed while on screen keeps its Destroyed state.
        if (self->state_ == State::Showing) self->state_ = State::Shown;
        self->OnSdk([](TestFullScreenAd& ad) { ad.OnAdFullScreenContentClosed.Fire(); });
    };
    TestAdOverlay* overlay = TestAdPresenter::Present(std::move(creative));
    if (!overlay) {
        // The ad was already claimed above, so a failed draw uses it up as well.
        state_ = State::Shown;
        OnSdk([](TestFullScreenAd& ad) {
            ad.OnAdFullScreenContentFailed.Fire({0, "Test ad could not be drawn."});
        });
        return;
    }
    overlay_ = overlay;
    AdValue value{unit_.paidMicros, unit_.currency};
    // One posted task fires all three, which fixes their order: opened, impression, paid. A
    // paidMicros of 12500 stands for 0.0125 of the currency.
    OnSdk([value](TestFullScreenAd& ad) {
        ad.OnAdFullScreenContentOpened.Fire();
        ad.OnAdImpressionRecorded.Fire();
        ad.OnAdPaid.Fire(value);
    });
}

// An ad destroyed while on screen plays on for the player (and still rewards), but tells the game
// nothing more.
void TestFullScreenAd::Destroy() {
    // overlay_ is left alone, because the ad may still be on screen; onClosed resets it when the
    // player closes the ad.
    state_ = State::Destroyed;
    OnAdPaid.Clear();
    OnAdImpressionRecorded.Clear();
    OnAdClicked.Clear();
    OnAdFullScreenContentOpened.Clear();
    OnAdFullScreenContentClosed.Clear();
    OnAdFullScreenContentFailed.Clear();
}

}  // namespace th
