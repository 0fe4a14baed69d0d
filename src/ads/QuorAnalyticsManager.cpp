/*
 * Ties analytics sessions to the app's life: waking or resuming opens one, pausing or quitting
 * closes it. Awake() sets the service up before Start() sends the first reports, and without a
 * service the session calls are skipped.
 */
#include "ads/QuorAnalyticsManager.h"

#include <cmath>

#include "ads/QuorGA.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/analytics/AnalyticsService.h"
#include "platform/time/Time.h"

namespace th {

TH_COMPONENT(QuorAnalyticsManager);

void QuorAnalyticsManager::Awake() {
    if (auto* ga = Sdk::analytics()) {
        ga->Initialize();
        ga->StartSession();
    }
    if (!transform()->parent()) SceneManager::DontDestroyOnLoad(gameObject());
}

void QuorAnalyticsManager::Start() {
    OnGameInit();
}

void QuorAnalyticsManager::OnGameInit() {
    QuorGA::WebCondition();
    QuorGA::TimeStamp();
}

void QuorAnalyticsManager::EndPlayPeriod() {
    auto* ga = Sdk::analytics();
    if (!ga) return;
    // Sent before EndSession() so that it belongs to the closing session. It counts from startup,
    // not from the session's opening: 75.9 is sent as 75.
    ga->NewDesignEvent("Playtime", std::floor(Time::realtimeSinceStartup()));
    ga->EndSession();
}

void QuorAnalyticsManager::OnApplicationPause(bool paused) {
    if (paused) {
        EndPlayPeriod();
    } else if (auto* ga = Sdk::analytics()) {
        ga->StartSession();
    }
}

void QuorAnalyticsManager::OnApplicationQuit() {
    EndPlayPeriod();
}

}  // namespace th
