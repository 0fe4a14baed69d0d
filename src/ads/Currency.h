#pragma once

#include <cstdint>

namespace th {

// Currencies reported to analytics; the member name is the currency text.
enum class Currency : int32_t { Coin = 0, Money = 1, Diamond = 2, Heart = 3, Star = 4, Flower = 5 };

}  // namespace th
