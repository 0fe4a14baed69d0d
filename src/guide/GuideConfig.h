#pragma once

#include <cstdint>
#include <string>

#include "config/BaseConfig.h"

namespace th {

// One guide of the tutorial: its sub-steps in order, and whether it has run to its end.
class GuideConfig : public BaseConfig {
public:
    std::string GuiName;
    int32_t PreGuide = 0;   // designers' link, kept through saves
    int32_t NextGuide = 0;  // designers' link; guides run in table order
    std::string SubGuide;   // "[101,102]"
    int32_t Finished = 0;

    TH_FIELDS(ID, GuiName, PreGuide, NextGuide, SubGuide, Finished)
};

}  // namespace th
