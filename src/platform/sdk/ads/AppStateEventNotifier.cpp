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

NotifierState& S() {
    static NotifierState s;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        // Subscribers belong to the objects of the engine run that added them.
        Engine::AddResetHook([] {
            S().changed.Clear();
            S().state = AppState::Foreground;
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
                if (S().changed.size() > 0) AppStateRelay::Ensure();
            },
            true);
    }
    return S().changed.Add(std::move(handler));
}

void AppStateEventNotifier::Unsubscribe(int id) {
    S().changed.Remove(id);
}

AppState AppStateEventNotifier::state() {
    return S().state;
}

std::size_t AppStateEventNotifier::subscriberCount() {
    return S().changed.size();
}

void AppStateEventNotifier::Notify(AppState state) {
    if (S().state == state) return;
    S().state = state;
    S().changed.Invoke(state);
}

}  // namespace th
