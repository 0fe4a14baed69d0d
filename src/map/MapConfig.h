#pragma once

#include "platform/core/Behaviour.h"

namespace th {

// Marks the map scene's settings object; no behaviour of its own.
class MapConfig : public Behaviour {};

}  // namespace th
