/*
 * Runs one ad's life on screen. Setup stores the creative and picks how many seconds to wait,
 * Update drains them by unscaled time, and ShowTime redraws the countdown, progress bar and close
 * button from remaining_ and rewarded_. Close and Click, wired to the buttons in Awake, report
 * back through the creative's callbacks. Setup has to run before the countdown means anything,
 * because remaining_ starts at zero.
 */
#include "platform/sdk/ads/TestAdOverlay.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace th {

TH_COMPONENT(TestAdOverlay, title, subtitle, countdown, progress, adButton, closeButton, frame);

namespace {

const char* FormatTitle(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "Test Ad";
        case AdFormat::Interstitial:
            return "Test Ad · Interstitial";
        case AdFormat::Rewarded:
            return "Test Ad · Rewarded";
        case AdFormat::AppOpen:
            return "Test Ad · App Open";
    }
    return "Test Ad";
}

}  // namespace

void TestAdOverlay::Awake() {
    if (closeButton) closeButton->onClick.AddListener([this] { Close(); });
    if (adButton) adButton->onClick.AddListener([this] { Click(); });
}

void TestAdOverlay::Setup(TestAdCreative creative) {
    creative_ = std::move(creative);
    // With rewardSeconds 5 and closeSeconds 1, a rewarded ad waits 5 seconds and an interstitial
    // 1. A banner gets 0, which makes Update return at once.
    remaining_ = creative_.format == AdFormat::Rewarded ? creative_.rewardSeconds : creative_.closeSeconds;
    if (creative_.format == AdFormat::Banner) remaining_ = 0.0f;
    if (title) title->text = FormatTitle(creative_.format);
    if (subtitle) subtitle->text = creative_.adUnitId;
    if (frame && creative_.format == AdFormat::Banner) {
        // Anchors and pivot share the same y, so the strip's own edge lies on the screen edge at
        // offset zero; x from 0 to 1 stretches it across the width.
        float y = creative_.position == AdPosition::Top ? 1.0f : 0.0f;
        frame->SetAnchors({0.0f, y}, {1.0f, y});
        frame->SetPivot({0.5f, y});
        frame->SetAnchoredPosition({0.0f, 0.0f});
    }
    ShowTime();
}

bool TestAdOverlay::closable() const {
    return creative_.format != AdFormat::Banner && remaining_ <= 0.0f;
}

void TestAdOverlay::Update() {
    if (closed_ || remaining_ <= 0.0f) return;
    remaining_ -= Time::unscaledDeltaTime();
    if (remaining_ <= 0.0f) {
        remaining_ = 0.0f;
        // The flag is set before the callback and before ShowTime, so the reward is granted once
        // and the label changes in the same frame.
        if (creative_.format == AdFormat::Rewarded && !rewarded_) {
            rewarded_ = true;
            if (creative_.onRewarded) creative_.onRewarded();
        }
    }
    ShowTime();
}

void TestAdOverlay::ShowTime() {
    bool rewardedAd = creative_.format == AdFormat::Rewarded;
    if (closeButton) closeButton->gameObject()->SetActive(closable());
    if (countdown) {
        if (rewardedAd) {
            // Rounding up keeps a started second visible: 4.2 left reads 5, and 0.3 left still
            // reads 1.
            countdown->text = rewarded_
                                  ? "Reward granted: " + creative_.rewardText
                                  : "Reward in " + std::to_string(static_cast<int>(std::ceil(remaining_)));
        } else {
            countdown->text = creative_.format == AdFormat::Banner ? "" : "Tap × to close";
        }
    }
    // The check on rewardSeconds prevents a division by zero. With 2 of 5 seconds left the bar is
    // filled to 1 - 2/5 = 0.6.
    if (progress && rewardedAd && creative_.rewardSeconds > 0.0f)
        progress->SetFillAmount(1.0f - remaining_ / creative_.rewardSeconds);
}

void TestAdOverlay::Close() {
    if (closed_ || !closable()) return;
    closed_ = true;
    // The callback is copied to a local first, so calling it does not depend on creative_
    // outliving Destroy.
    auto onClosed = creative_.onClosed;
    Object::Destroy(gameObject());
    if (onClosed) onClosed();
}

void TestAdOverlay::Click() {
    if (closed_) return;
    if (creative_.onClicked) creative_.onClicked();
}

}  // namespace th
