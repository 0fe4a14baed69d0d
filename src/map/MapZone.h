#pragma once

#include <cstdint>

#include "platform/core/Ptr.h"

namespace th {

class CloudEffect;
class GameObject;

// One numbered zone of the map: its node under the map root and the clouds over it, if any.
struct MapZone {
    Ptr<th::CloudEffect> CloudEffect;
    int32_t ZondID = 0;
    Ptr<GameObject> go;
};

}  // namespace th
