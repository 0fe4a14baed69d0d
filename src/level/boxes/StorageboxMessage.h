#pragma once

#include <cstdint>

#include "platform/serial/Reflect.h"

namespace th {

// The saved state of one storage box.
struct StorageboxMessage {
    int32_t Id = 0;
    int32_t FinishCount = 0;  // pieces stored so far
    bool Finish = false;      // the box has taken all it takes and is gone

    TH_FIELDS(Id, FinishCount, Finish)
};

}  // namespace th
