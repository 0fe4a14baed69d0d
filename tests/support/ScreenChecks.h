#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

#include "ads/AdsContr.h"
#include "platform/core/GameObject.h"
#include "platform/math/Rect.h"
#include "platform/render/Camera.h"
#include "platform/sdk/ads/TestAdOverlay.h"
#include "platform/sdk/ads/TestBannerAd.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

// Where things land on the screen of a booted game: UI rectangles in pixels, and the test banner
// that must not cover a button. For render tests of binaries that link the ads controller.
namespace th::test {

// The screen pixels a UI element covers, seen through its canvas's camera.
inline Rect ScreenRect(const RectTransform& rect) {
    const Canvas* canvas = rect.GetComponentInParent<Canvas>();
    const Camera* eye = canvas ? canvas->rootCanvas()->eventCamera() : nullptr;
    std::array<Vector3, 4> corners = rect.worldCorners();
    Vector2 a = RectTransformUtility::WorldToScreenPoint(eye, corners[0]);
    Vector2 b = RectTransformUtility::WorldToScreenPoint(eye, corners[2]);
    return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

// The strip the shown test banner covers on screen.
inline std::optional<Rect> BannerRect() {
    auto* banner =
        AdsContr::INSTANCE ? dynamic_cast<TestBannerAd*>(AdsContr::INSTANCE->_bannerView.get()) : nullptr;
    if (!banner || !banner->visible() || !banner->overlay() || !banner->overlay()->frame) return std::nullopt;
    return ScreenRect(*banner->overlay()->frame);
}

// Every button a player can tap under `root` keeps clear of the banner; returns how many were checked.
inline size_t ExpectButtonsClearOf(const Rect& banner, const GameObject& root) {
    size_t checked = 0;
    for (Button* button : root.GetComponentsInChildren<Button>()) {
        if (!button->IsInteractable()) continue;
        Rect rect = ScreenRect(*button->GetComponent<RectTransform>());
        EXPECT_FALSE(rect.Overlaps(banner))
            << button->gameObject()->name() << " spans y " << rect.yMin() << ".." << rect.yMax()
            << ", the banner " << banner.yMin() << ".." << banner.yMax();
        ++checked;
    }
    return checked;
}

}  // namespace th::test
