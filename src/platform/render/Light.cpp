/*
 * Keeps enabled lights in the EnabledSet<Light> list through OnEnable and OnDisable, and picks the
 * main directional light by scanning that list on each call.
 */
#include "platform/render/Light.h"

#include <algorithm>

#include "platform/core/EnabledSet.h"

namespace th {

const std::vector<Light*>& Light::allEnabled() {
    return EnabledSet<Light>::items();
}

// The comparison is strict, so of two lights with equal intensity the one earlier in the list
// wins.
Light* Light::mainDirectional() {
    Light* best = nullptr;
    for (Light* l : EnabledSet<Light>::items())
        if (l->type == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

void Light::OnEnable() {
    EnabledSet<Light>::Add(this);
}

void Light::OnDisable() {
    EnabledSet<Light>::Remove(this);
}

}  // namespace th
