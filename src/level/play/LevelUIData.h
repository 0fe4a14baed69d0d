#pragma once

#include "level/play/LevelStep.h"

namespace th {

// What a step of the level shows on the HUD: a new one for each refresh.
struct LevelUIData {
    float Progress = 0.0f;  // fill of the progress bar: actions done / actions needed
    LevelStep Step = static_cast<LevelStep>(0);
    bool BStarVis = false;  // the row of level stars shows
    bool NextVis = false;   // the finish button shows
};

}  // namespace th
