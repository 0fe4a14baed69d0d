#pragma once

#include <cstdint>

#include "config/LevelDataCfg.h"
#include "platform/async/Task.h"

namespace th {

// Switches between the places of the game. Made on first use; making it loads the level table.
class LevelManager {
public:
    static constexpr const char* kLevelTableName = "LevelConfig";

    static LevelManager& Instance();

    LevelDataCfg& levelData() { return _levelData; }
    // True while the home screen is open.
    bool Home = false;

    // Enters a level: -1 means level 1. The level becomes the player's current level and its room
    // scene replaces the current content scene. A level without a row in the level table is refused
    // (logged).
    Task<void> LoadLevel(int32_t levelID);
    // Enters the home and opens its screen.
    Task<void> OpenHome();
    // Closes the home screen.
    void CloseHome();
    // Leaves a finished level or the home: to the map once a level above 2 is finished; from the home
    // otherwise to the first unfinished level; from anywhere else to the home.
    Task<void> ReturenToMap();

    // The OpenZone of the current level when the player has finished it, else 0.
    int32_t GetOpenZone();
    // Writes the level table to its override file in the data folder.
    bool SaveData() { return _levelData.SaveData(); }

private:
    LevelManager();

    LevelDataCfg _levelData;
};

}  // namespace th
