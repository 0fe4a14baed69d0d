#pragma once

#include <cstdint>

#include "platform/scene/EnumNames.h"

namespace th {

// Where a home spot stands on its way from locked to furnished. Saves store the number.
enum class EUpdStatus : int32_t {
    locked = 0,     // its stars are not paid yet
    unlocked = 1,   // stars paid, no furniture bought yet
    unlocking = 2,  // stars paid, the unlock flight is still on its way
    seted = 3,      // furniture bought: the spot counts as done for its zone
};

}  // namespace th

TH_ENUM(th::EUpdStatus, locked, unlocked, unlocking, seted);
