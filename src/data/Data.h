#pragma once

#include <cstdint>
#include <vector>

#include "platform/serial/Reflect.h"

namespace th {

// The player's persistent state, saved as one JSON object with these fields in this order. The
// defaults are a new player's.
struct Data {
    int32_t JemCount = 0;
    int32_t TicksCount = 0;
    int32_t StarCount = 0;
    int32_t CurrentLevelId = -1;  // level being played or last entered; -1 before the first
    bool HasFinishLevel = false;  // left a finished level through the ending screen, no level chosen since
    int32_t CurrentLevelRewardCount = 0;
    int32_t CurrentLevelADRewardCount = 0;
    bool Sound = true;
    bool BGM = true;
    bool VIBRATES = true;
    int32_t CurrentZone = 0;                                            // highest map zone unlocked
    std::vector<int32_t> LevelStarCount = std::vector<int32_t>(20, 0);  // stars by level number
    std::vector<int32_t> FinishLevels;                                  // in the order first finished

    TH_FIELDS(JemCount, TicksCount, StarCount, CurrentLevelId, HasFinishLevel, CurrentLevelRewardCount,
              CurrentLevelADRewardCount, Sound, BGM, VIBRATES, CurrentZone, LevelStarCount, FinishLevels)
};

}  // namespace th
