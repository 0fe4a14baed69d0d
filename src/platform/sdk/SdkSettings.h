#pragma once

#include <string>
#include <string_view>

#include "platform/sdk/ads/TestAdSettings.h"
#include "platform/sdk/analytics/AnalyticsSettings.h"
#include "platform/serial/Reflect.h"

namespace th {

// The data folder's "sdk.json": how the desktop stand-ins of the outside SDKs behave. Every part is
// optional; a missing file means the defaults (ads that always fill, no collector, no advertising id).
struct SdkSettings {
    static constexpr std::string_view kFileName = "sdk.json";

    TestAdSettings ads;
    AnalyticsSettings analytics;
    std::string advertisingId;

    TH_FIELDS(ads, analytics, advertisingId)

    // The file in the data folder; the defaults (an unreadable file is logged) otherwise.
    static SdkSettings Load();
};

}  // namespace th
