#pragma once

#include <any>

#include "flow/GameEvent.h"

namespace th {

// An event waiting in the bus's queue.
struct EventData {
    GameEvent gameEvent = GameEvent::None;
    std::any obj;
};

}  // namespace th
