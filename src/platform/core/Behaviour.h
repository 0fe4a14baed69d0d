#pragma once

#include "platform/core/Component.h"

namespace th {

// A component with an enabled switch: disabled behaviours get no Update and no OnEnable.
class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool isEnabledSelf() const override { return enabled_; }

private:
    bool enabled_ = true;
};

}  // namespace th
