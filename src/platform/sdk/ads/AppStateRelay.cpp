/*
 * Creates one persistent object whose component turns the engine's pause callback into app-state
 * notifications. Ensure can be called repeatedly: it does nothing while the held pointer tests
 * true and builds a new relay otherwise.
 */
#include "platform/sdk/ads/AppStateRelay.h"

#include "platform/core/GameObject.h"
#include "platform/core/Ptr.h"
#include "platform/core/SceneManager.h"
#include "platform/sdk/ads/AppStateEventNotifier.h"

namespace th {

void AppStateRelay::Ensure() {
    static Ptr<AppStateRelay> relay;
    if (relay) return;
    GameObject* go = GameObject::Create("AppStateEventNotifier");
    SceneManager::DontDestroyOnLoad(go);
    relay = go->AddComponent<AppStateRelay>();
}

void AppStateRelay::OnApplicationPause(bool paused) {
    AppStateEventNotifier::Notify(paused ? AppState::Background : AppState::Foreground);
}

}  // namespace th
