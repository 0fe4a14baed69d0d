#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/serial/Json.h"

namespace th {

// The Android classes the game reaches through the bridge, answered on desktop by native
// stand-ins:
// - the revenue-tracking bridge: its static "instance" gives an object whose
//   "trackAdExposeRevenue(String, String, Integer, String)" calls are recorded (`record` gets one
//   JSON object a call; the SDK services write them to the analytics events file);
// - the advertising-id client: "getAdvertisingIdInfo(activity)" gives an info object whose
//   "getId()" is `advertisingId` (the settings' value, empty by default);
// - the engine's player class, whose static "currentActivity" is the app's activity.
class DesktopBridges {
public:
    static constexpr std::string_view kTrackBridgeClass = "com.vanto.track.bridge.MotraTrackBridge";
    static constexpr std::string_view kAdvertisingIdClass =
        "com.google.android.gms.ads.identifier.AdvertisingIdClient";
    static constexpr std::string_view kPlayerClass = "com.tidyhaven.engine.GamePlayer";

    static void Install(std::string advertisingId, std::function<void(Json)> record);
};

}  // namespace th
