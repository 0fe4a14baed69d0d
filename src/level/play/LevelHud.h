#pragma once

#include "level/play/LevelUIData.h"
#include "platform/core/Behaviour.h"

namespace th {

// The level's HUD as the level sees it: set up when the level starts, refreshed by the steps whenever
// their progress changes. The HUD component of the level scene derives from it.
class LevelHud : public Behaviour {
public:
    LevelHud() = default;
    LevelHud(const LevelHud&) = default;

    virtual void Init() = 0;
    virtual void RefreshUI(const LevelUIData& levelUIData) = 0;
    // The level's star count changed or was confirmed: show it.
    virtual void SetStarShow() {}
    // A judged placement: the star effect at screen fractions (0..1 across), correct or wrong.
    virtual void ShowStarEffect(float /*xScale*/, float /*yScale*/, bool /*bCorrect*/) {}
};

}  // namespace th
