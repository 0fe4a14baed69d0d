#include "ads/QuorAnalyticsManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/scene/ComponentRegistry.h"

namespace th {

TH_COMPONENT(QuorAnalyticsManager);

void QuorAnalyticsManager::Awake() {
    SceneManager::DontDestroyOnLoad(gameObject());
}

}  // namespace th
