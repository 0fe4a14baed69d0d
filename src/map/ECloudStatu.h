#pragma once

#include <cstdint>

#include "platform/scene/EnumNames.h"

namespace th {

// What the clouds over one map zone are doing.
enum class ECloudStatu : int32_t {
    Init = 0,       // standing still, as the scene placed them
    EFloat = 1,     // drifting across the zone and wrapping round (the zone is still locked)
    EClear = 2,     // bursting outward from the zone's centre (the zone opens now)
    EClearEnd = 3,  // gone (the zone is open)
};

}  // namespace th

TH_ENUM(th::ECloudStatu, Init, EFloat, EClear, EClearEnd);
