#pragma once

#include "platform/core/Behaviour.h"

namespace th {

// Opens and closes the analytics service's play periods with the app's life and reports the network
// condition and a time stamp when the game starts. Lives on an object that survives scene loads.
class QuorAnalyticsManager : public Behaviour {
public:
    // The start-up reports again (nothing in the game calls it).
    void OnGameInit();

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    // The design event "Playtime" with the whole seconds of run time, then the end of the period.
    void EndPlayPeriod();
};

}  // namespace th
