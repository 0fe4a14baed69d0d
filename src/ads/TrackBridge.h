#pragma once

#include <cstdint>
#include <string>

#include "platform/sdk/bridge/AndroidJavaObject.h"

namespace th {

// The bridge to the app's Android revenue-tracking library: every paid ad impression is forwarded
// to it. Without the Android bridge (a platform that has none) nothing is forwarded.
class TrackBridge {
public:
    static constexpr const char* kClassName = "com.vanto.track.bridge.MotraTrackBridge";

    // Obtains the bridge object from the class's static "instance". On a platform with the bridge,
    // a missing class or method throws AndroidJavaException (the class handle is released first).
    static void Init();
    // Calls "trackAdExposeRevenue"(adUnitId, adPlacementId, revenue, currency label): the label is
    // "Micro_USD" for exactly "USD", else the currency unchanged; the value itself is unchanged.
    static void TrackAdExposeRevenue(const std::string& adUnitId, const std::string& adPlacementId,
                                     int32_t revenue, const std::string& currency);
    static bool HasBridge();
    static void Reset();

private:
    static inline AndroidJavaObject bridge_;
};

}  // namespace th
