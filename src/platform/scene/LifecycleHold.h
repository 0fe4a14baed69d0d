#pragma once

#include "platform/core/Engine.h"

namespace th {

// Holds the lifecycle back while objects are being built: components added meanwhile wait for the
// object to be activated (Engine::ActivateIfActive) instead of waking one by one.
class LifecycleHold {
public:
    LifecycleHold() { Engine::SuppressLifecycle(true); }
    ~LifecycleHold() { Engine::SuppressLifecycle(false); }
    LifecycleHold(const LifecycleHold&) = delete;
    LifecycleHold& operator=(const LifecycleHold&) = delete;
};

}  // namespace th
