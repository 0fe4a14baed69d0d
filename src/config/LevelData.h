#pragma once

#include <cstdint>
#include <string>

#include "config/BaseConfig.h"

namespace th {

// One row of the level table "LevelConfig".
class LevelData : public BaseConfig {
public:
    int32_t Level = 0;        // level number, unique within the table
    std::string LevelScene;   // scene holding the level's room
    int32_t OpenLevel = 0;    // the level that must be finished before this one's map entrance shows
    int32_t OpenZone = 0;     // map zone that is open once this level is finished
    std::string MapNode;      // map building that carries the entrance
    std::string NodeOffset;   // entrance position under the building, e.g. "[12.5,-40]"
    int32_t levelType = 0;    // 1 small level, 3 VIP level, anything else a normal level
    int32_t RWDCount = 0;     // diamonds for finishing the level
    int32_t AdvRWDCount = 0;  // diamonds when the advertised reward is taken instead
    std::string GuestName;
    std::string Title;
    std::string CommonText;

    TH_DERIVED_FIELDS(BaseConfig, Level, LevelScene, OpenLevel, OpenZone, MapNode, NodeOffset, levelType,
                      RWDCount, AdvRWDCount, GuestName, Title, CommonText)
};

}  // namespace th
