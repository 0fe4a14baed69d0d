#pragma once

#include <cstdint>

#include "platform/serial/Reflect.h"

namespace th {

// What the talk box would remember between launches: how far the player has read.
struct SteerUIData {
    int32_t Steep = 0;

    TH_FIELDS(Steep)
};

}  // namespace th
