#pragma once

#include <string_view>

#include "platform/sdk/ads/TestAdCreative.h"

namespace th {

class GameObject;
class TestAdOverlay;

// Draws the test ad network's ads in the game: a banner strip, or a full-screen interstitial,
// app-open or rewarded ad over everything else, from the prefabs under "prefabs/TestAds/". Main
// thread only. Overlays live under one kept canvas, so scene loads do not take them away.
class TestAdPresenter {
public:
    static constexpr std::string_view kRootPrefab = "prefabs/TestAds/TestAds";

    // Shows the creative; the overlay, or null when its prefab could not be built (logged).
    static TestAdOverlay* Present(TestAdCreative creative);
    // Takes an overlay away without telling its creative's callbacks.
    static void Dismiss(TestAdOverlay* overlay);
    // The full-screen ad showing now, if any (the topmost).
    static TestAdOverlay* current();
    // The prefab key of a format's overlay.
    static std::string_view PrefabKey(AdFormat format);
};

}  // namespace th
