/*
 * Keeps one static handle to the Java object: Init fills it, TrackAdExposeRevenue sends through
 * it, and Reset empties it, also when the engine resets. While the handle is null a revenue call
 * returns without effect, so Init has to come before the first impression.
 */
#include "ads/TrackBridge.h"

#include "platform/core/Engine.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/bridge/AndroidBridge.h"
#include "platform/sdk/bridge/AndroidJavaClass.h"

namespace th {

void TrackBridge::Init() {
    static bool resetHookAdded = false;
    // Init may run again after a reset, but the hook is registered once per process.
    if (!resetHookAdded) {
        resetHookAdded = true;
        Engine::AddResetHook(Reset);
    }
    Sdk::EnsureInstalled();
    if (!AndroidBridge::Available()) return;
    // The handle goes out of scope (and is released) before an error from the call moves on.
    AndroidJavaClass bridgeClass(kClassName);
    bridge_ = bridgeClass.CallStatic("instance").object();
}

void TrackBridge::TrackAdExposeRevenue(const std::string& adUnitId, const std::string& adPlacementId,
                                       int32_t revenue, const std::string& currency) {
    if (bridge_.IsNull()) return;
    std::string label = currency == "USD" ? "Micro_USD" : currency;
    bridge_.Call("trackAdExposeRevenue", {adUnitId, adPlacementId, revenue, label});
}

bool TrackBridge::HasBridge() {
    return !bridge_.IsNull();
}

void TrackBridge::Reset() {
    bridge_ = {};
}

}  // namespace th
