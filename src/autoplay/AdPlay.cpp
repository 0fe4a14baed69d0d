/*
 * Closes ads with injected touches, looking the current ad up afresh on each pass because stepping
 * a frame can close or replace it. With a maxFrames of 0 it only reports whether the screen is
 * free of ads.
 */
#include "autoplay/AdPlay.h"

#include <optional>

#include "autoplay/ScreenPoint.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputInjector.h"
#include "platform/sdk/ads/TestAdOverlay.h"
#include "platform/sdk/ads/TestAdPresenter.h"
#include "platform/ui/Button.h"

namespace th {

bool AdPlay::CloseShownAd(const std::function<void()>& frame, int maxFrames) {
    for (int i = 0; i < maxFrames && TestAdPresenter::current(); ++i) {
        const TestAdOverlay* ad = TestAdPresenter::current();
        const GameObject* close = ad->closeButton ? ad->closeButton->gameObject() : nullptr;
        std::optional<Vector2> at;
        if (ad->closable() && close && close->activeInHierarchy()) at = ScreenPoint::Of(close, nullptr);
        if (!at) {
            frame();  // its close button is not up yet
            continue;
        }
        // Press and release are each followed by a frame, so the game processes them as separate
        // input states.
        InputInjector::TouchDown(0, *at);
        frame();
        InputInjector::TouchUp(0, *at);
        frame();
    }
    return TestAdPresenter::current() == nullptr;
}

}  // namespace th
