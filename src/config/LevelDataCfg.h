#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "config/BaseCfgData.h"
#include "config/LevelData.h"

namespace th {

// The level table, with its records indexed by level number.
class LevelDataCfg : public BaseCfgData<LevelData, LevelDataCfg> {
public:
    explicit LevelDataCfg(std::string name);

    // The record of this level number, or null.
    LevelData* getDataByLevel(int32_t level);
    const LevelData* getDataByLevel(int32_t level) const;

private:
    // Level number to position in cfgData. A level number that appears twice keeps its first record
    // (the later one is logged and left out of the index).
    std::map<int32_t, std::size_t> _dictLevelData;
};

}  // namespace th
