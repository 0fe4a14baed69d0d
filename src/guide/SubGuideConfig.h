#pragma once

#include <cstdint>
#include <string>

#include "config/BaseConfig.h"

namespace th {

// One sub-step: what starts it, what it does and what ends it, each a GuideParams as JSON text.
class SubGuideConfig : public BaseConfig {
public:
    std::string Trigger;
    std::string Conditions;
    std::string Action;
    std::string Done;
    int32_t Finished = 0;

    TH_FIELDS(ID, Trigger, Conditions, Action, Done, Finished)
};

}  // namespace th
