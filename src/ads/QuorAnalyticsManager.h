#pragma once

#include "platform/core/Behaviour.h"

namespace th {

// The analytics manager's long-lived object: it survives every scene load. Play periods and the
// start-up reports come with the analytics service.
class QuorAnalyticsManager : public Behaviour {
protected:
    void Awake() override;
    bool receivesUpdates() const override { return false; }
};

}  // namespace th
