#pragma once

#include <functional>

#include "platform/sdk/ads/AdTypes.h"

namespace th {

// The ads SDK's app-state notifier: tells its subscribers when the app goes to the background and
// comes back to the foreground (main thread). It listens to the engine's application pause, which
// the window sends when it is minimised or restored; a change is reported once.
class AppStateEventNotifier {
public:
    static int Subscribe(std::function<void(AppState)> handler);
    static void Unsubscribe(int id);
    static AppState state();
    // Reports a change of state (no-op when the state is already that).
    static void Notify(AppState state);
    static std::size_t subscriberCount();
};

}  // namespace th
