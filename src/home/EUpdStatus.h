#pragma once

#include <cstdint>

namespace th {

// Where a home spot stands on its way from locked to furnished. Saves store the number (the enum has
// no member names for files on purpose: the home save writes numbers).
enum class EUpdStatus : int32_t {
    locked = 0,     // its stars are not paid yet
    unlocked = 1,   // stars paid, no furniture bought yet
    unlocking = 2,  // stars paid, the unlock flight is still on its way
    seted = 3,      // furniture bought: the spot counts as done for its zone
};

}  // namespace th
