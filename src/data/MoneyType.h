#pragma once

#include <cstdint>

namespace th {

// What a price is paid in. AD has no balance: the price is watching one rewarded advertisement.
enum class MoneyType : int32_t {
    Jem = 0,    // diamonds, the main currency
    Ticks = 1,  // the second counter currency
    Star = 2,   // stars, earned in levels and spent on the home
    AD = 3,
};

}  // namespace th
