#pragma once

#include <cstdint>
#include <string>

#include "config/BaseConfig.h"
#include "platform/serial/Reflect.h"

namespace th {

// One zone of the home: its number (the zone map's key; the table gives ID the same number, which the
// camera framing looks up) and the name of its node under the home's zone root.
class HomeConfig : public BaseConfig {
public:
    int32_t Section = 0;
    std::string SectionNode;

    TH_DERIVED_FIELDS(BaseConfig, Section, SectionNode)
};

}  // namespace th
