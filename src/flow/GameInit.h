#pragma once

#include "platform/async/Routine.h"
#include "platform/core/Behaviour.h"

namespace th {

// The start scene's only component: holds the app-open advertising window, then lets the main scene
// (build index 1) show. The main scene loads meanwhile but activates only once its data is ready and
// the window has passed.
class GameInit : public Behaviour {
public:
    // Length of the advertising window, seconds; replaced at start by the ads setting's
    // appOpenAdsProtectionCd.
    float ForceEnterGameCd = 5.0f;
    // Set when the window has passed: the main scene may activate.
    bool isNext = false;

    void DestroyAd();
    // A hook for bindings; the game itself does not call it.
    void LoadNext();

protected:
    void Awake() override;
    void Start() override;

private:
    Routine DestroyAdAfter(float seconds);
    Routine LoadMainScene();
};

}  // namespace th
