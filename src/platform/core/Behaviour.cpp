/*
 * Switches a behaviour on or off and tells the engine when that takes effect at once.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace th {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    GameObject* go = gameObject();
    // The flag is already stored, so a change on an inactive object is kept without any engine
    // call.
    if (!go || Engine::lifecycleSuppressed() || !go->activeInHierarchy()) return;
    if (enabled) {
        Engine::OnComponentAdded(this);  // Awake if it never ran, then OnEnable
    } else {
        Engine::DisableComponent(this);
    }
}

bool Behaviour::isActiveAndEnabled() const {
    GameObject* go = gameObject();
    return enabled_ && go && go->activeInHierarchy();
}

}  // namespace th
