#pragma once

#include <cstdint>

#include "config/LevelDataCfg.h"

namespace th {

// Switches between the places of the game. Made on first use; making it loads the level table.
class LevelManager {
public:
    static constexpr const char* kLevelTableName = "LevelConfig";

    static LevelManager& Instance();

    LevelDataCfg& levelData() { return _levelData; }
    // True while the home screen is open.
    bool Home = false;

    // The OpenZone of the current level when the player has finished it, else 0.
    int32_t GetOpenZone();
    // Writes the level table to its override file in the data folder.
    bool SaveData() { return _levelData.SaveData(); }

private:
    LevelManager();

    LevelDataCfg _levelData;
};

}  // namespace th
