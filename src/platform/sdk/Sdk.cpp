/*
 * Holds the process-wide ad network and analytics service and installs default ones on first use.
 * Both getters go through EnsureInstalled, which loads the settings, builds the services and hands
 * them to Install. Reset empties the set, so the next getter call installs afresh.
 */
#include "platform/sdk/Sdk.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/sdk/ads/TestAdNetwork.h"
#include "platform/sdk/analytics/LocalAnalytics.h"
#include "platform/sdk/bridge/AndroidBridge.h"
#include "platform/sdk/bridge/DesktopBridges.h"
#include "platform/storage/Storage.h"

namespace th {

namespace {

struct Services {
    bool installed = false;
    std::shared_ptr<AdNetwork> ads;
    std::shared_ptr<AnalyticsService> analytics;
};

Services& S() {
    static Services s;
    static bool hooked = false;
    // The first access to the state registers the reset hook, and the flag keeps later accesses
    // from adding it again.
    if (!hooked) {
        hooked = true;
        Engine::AddResetHook([] { Sdk::Reset(); });
    }
    return s;
}

}  // namespace

void Sdk::EnsureInstalled() {
    if (S().installed) return;
    SdkSettings settings = SdkSettings::Load();
    auto analytics = std::make_shared<LocalAnalytics>(settings.analytics, Storage::persistentDataPath());
    // The bridge callback holds the service weakly: a call arriving after the service is gone is
    // dropped, and the callback does not keep it alive.
    std::weak_ptr<LocalAnalytics> weak = analytics;
    AndroidBridge::Clear();
    DesktopBridges::Install(settings.advertisingId, [weak](Json call) {
        if (auto service = weak.lock()) service->Record("track_bridge", std::move(call));
    });
    Install(std::make_shared<TestAdNetwork>(settings.ads), analytics);
}

void Sdk::Install(std::shared_ptr<AdNetwork> ads, std::shared_ptr<AnalyticsService> analytics) {
    S().ads = std::move(ads);
    S().analytics = std::move(analytics);
    // Set even when both pointers are null, so a deliberately empty set is not replaced by the
    // defaults.
    S().installed = true;
}

AdNetwork* Sdk::ads() {
    EnsureInstalled();
    return S().ads.get();
}

AnalyticsService* Sdk::analytics() {
    EnsureInstalled();
    return S().analytics.get();
}

void Sdk::Reset() {
    // The network first: its thread stops delivering before the services its events reach go.
    S().ads.reset();
    S().analytics.reset();
    S().installed = false;
    AndroidBridge::Clear();
}

}  // namespace th
