#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"

namespace th {

class MapManager;

// Marks a button of the map scene and names the map's controller; no behaviour of its own.
class MapButton : public Behaviour {
public:
    Ptr<MapManager> mapManager;
};

}  // namespace th
