#include "platform/render/Light.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace th {

namespace {

std::vector<Light*>& EnabledList() {
    static std::vector<Light*> list;
    static bool hooked = [] {
        Engine::AddResetHook([] { list.clear(); });
        return true;
    }();
    (void)hooked;
    return list;
}

}  // namespace

const std::vector<Light*>& Light::allEnabled() {
    return EnabledList();
}

Light* Light::mainDirectional() {
    Light* best = nullptr;
    for (Light* l : EnabledList())
        if (l->type == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

void Light::OnEnable() {
    EnabledList().push_back(this);
}

void Light::OnDisable() {
    auto& list = EnabledList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace th
