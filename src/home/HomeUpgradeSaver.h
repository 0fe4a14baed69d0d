#pragma once

#include <cstdint>
#include <vector>

#include "home/EUpdStatus.h"
#include "platform/serial/Reflect.h"

namespace th {

// The saved state of one home spot, one per spot in the home save, in the spots' order.
struct HomeUpgradeSaver {
    int32_t Id = 0;                   // the spot's position in the home's spot list
    int32_t CurrentFunitureId = -1;   // the variant shown; -1 shows the default ones
    std::vector<int32_t> hasBuy{-1};  // variants bought (the -1 of "no choice yet" comes first)
    EUpdStatus status = EUpdStatus::locked;

    HomeUpgradeSaver() = default;
    explicit HomeUpgradeSaver(int32_t id) : Id(id) {}

    TH_FIELDS(Id, CurrentFunitureId, hasBuy, status)
};

}  // namespace th
