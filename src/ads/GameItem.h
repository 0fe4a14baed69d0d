#pragma once

#include <cstdint>

namespace th {

// Items reported to analytics; the member name is the item text.
enum class GameItem : int32_t {
    Item001 = 0,
    Item002,
    Item003,
    Item004,
    Item005,
    Item006,
    Item007,
    Item008,
    Item009,
    Item010,
    Item011,
};

}  // namespace th
