/*
 * Indexes the level table by level number, so a lookup needs no scan of the rows. The constructor
 * walks cfgData once and stores positions; getDataByLevel turns a position back into a pointer
 * into cfgData.
 */
#include "config/LevelDataCfg.h"

#include <utility>

#include "platform/log/Debug.h"

namespace th {

LevelDataCfg::LevelDataCfg(std::string name) : BaseCfgData(std::move(name)) {
    for (std::size_t i = 0; i < cfgData.size(); ++i) {
        const LevelData& record = cfgData[i];
        auto [at, added] = _dictLevelData.emplace(record.Level, i);
        if (!added) {
            Debug::LogError(cfgName + ": level " + std::to_string(record.Level) + " of record ID " +
                            std::to_string(record.ID) + " is already the level of record ID " +
                            std::to_string(cfgData[at->second].ID) + "; the first record keeps it");
        }
    }
}

LevelData* LevelDataCfg::getDataByLevel(int32_t level) {
    auto it = _dictLevelData.find(level);
    // The size check covers a cfgData that became shorter after the index was built.
    if (it == _dictLevelData.end() || it->second >= cfgData.size()) return nullptr;
    return &cfgData[it->second];
}

const LevelData* LevelDataCfg::getDataByLevel(int32_t level) const {
    return const_cast<LevelDataCfg*>(this)->getDataByLevel(level);
}

}  // namespace th
