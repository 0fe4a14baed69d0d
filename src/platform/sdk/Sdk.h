#pragma once

#include <memory>

namespace th {

class AdNetwork;
class AnalyticsService;

// The outside SDKs the game talks to. Unless something else was installed first (a test, a phone
// build), the first use installs the desktop stand-ins from the data folder's "sdk.json": the test
// ad network, the local analytics service and the Android bridges (their recordings go to the
// analytics events file). An engine reset takes them down (the ad network's thread is joined).
class Sdk {
public:
    static void EnsureInstalled();
    // Installs these services (either may be null: none of that kind). The Android bridge registry
    // is left as it is.
    static void Install(std::shared_ptr<AdNetwork> ads, std::shared_ptr<AnalyticsService> analytics);
    // Null when the installed set has none.
    static AdNetwork* ads();
    static AnalyticsService* analytics();
    static void Reset();
};

}  // namespace th
