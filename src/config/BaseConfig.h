#pragma once

#include <cstdint>

#include "platform/serial/Reflect.h"

namespace th {

// Base of every record of a config table: the id that GetDataByID looks up.
class BaseConfig {
public:
    int32_t ID = 0;

    TH_FIELDS(ID)
};

}  // namespace th
