#pragma once

#include "platform/core/Behaviour.h"

namespace th {

// Hears the engine's application pause on a kept object and hands it to AppStateEventNotifier.
class AppStateRelay : public Behaviour {
public:
    // Makes sure one relay exists (main thread).
    static void Ensure();

protected:
    void OnApplicationPause(bool paused) override;
    bool receivesUpdates() const override { return false; }
};

}  // namespace th
