#include "platform/sdk/ads/AppStateEventNotifier.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Signal.h"
#include "platform/sdk/ads/AppStateRelay.h"

namespace th {

namespace {

struct NotifierState {
    Signal<AppState> changed;
    AppState state = AppState::Foreground;
};

NotifierState& AppNotifier() {
    static NotifierState s;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        // Subscribers belong to the objects of the engine run that added them.
        Engine::AddResetHook([] {
            AppNotifier().changed.Clear();
            AppNotifier().state = AppState::Foreground;
        });
    }
    return s;
}

}  // namespace

int AppStateEventNotifier::Subscribe(std::function<void(AppState)> handler) {
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        // The relay object is made at the start of a frame, not inside a subscriber's wake-up: a
        // scene being activated has no active scene to hold new objects yet.
        Engine::AddFrameHook(
            Engine::Phase::EarlyUpdate,
            [] {
                if (AppNotifier().changed.size() > 0) AppStateRelay::Ensure();
            },
            true);
    }
    return AppNotifier().changed.Add(std::move(handler));
}

void AppStateEventNotifier::Unsubscribe(int id) {
    AppNotifier().changed.Remove(id);
}

AppState AppStateEventNotifier::state() {
    return AppNotifier().state;
}

std::size_t AppStateEventNotifier::subscriberCount() {
    return AppNotifier().changed.size();
}

void AppStateEventNotifier::Notify(AppState state) {
    if (AppNotifier().state == state) return;
    AppNotifier().state = state;
    AppNotifier().changed.Invoke(state);
}

}  // namespace th
