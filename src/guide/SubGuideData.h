/*
 * Binds the generic config table to sub-step records, which GuideStep looks up by ID to build each
 * sub-step.
 */
#pragma once

#include <string>

#include "config/BaseCfgData.h"
#include "guide/SubGuideConfig.h"

namespace th {

// The sub-step table "SubGuideConfig".
class SubGuideData : public BaseCfgData<SubGuideConfig, SubGuideData> {
public:
    static constexpr const char* kName = "SubGuideConfig";
    explicit SubGuideData(std::string name = kName) : BaseCfgData(std::move(name)) {}
};

}  // namespace th
