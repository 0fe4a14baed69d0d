#pragma once

#include <cstdint>
#include <vector>

#include "home/HomeUpgradeSaver.h"
#include "platform/serial/Reflect.h"

namespace th {

// The home save: every spot's record and the zone the player is furnishing.
struct HomeSaver {
    std::vector<HomeUpgradeSaver> HomeUpgradeSavers;  // record i belongs to spot i
    int32_t HomeLevel = 0;                            // kept for older saves; nothing changes it
    int32_t HomeZone = 1;
    float ZoneProgress = 0.0f;  // the current zone's progress as last worked out, 0 to 1

    TH_FIELDS(HomeUpgradeSavers, HomeLevel, HomeZone, ZoneProgress)
};

}  // namespace th
