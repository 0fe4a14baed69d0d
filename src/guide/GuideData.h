#pragma once

#include <cstdint>
#include <string>

#include "config/BaseCfgData.h"
#include "guide/GuideConfig.h"

namespace th {

// The guide table "GuideConfig"; its Finished flags are the player's tutorial progress.
class GuideData : public BaseCfgData<GuideConfig, GuideData> {
public:
    static constexpr const char* kName = "GuideConfig";
    explicit GuideData(std::string name = kName) : BaseCfgData(std::move(name)) {}

    // The first guide in table order that has not run to its end; 0 when none.
    int32_t GetCurGuideID() const;
};

}  // namespace th
