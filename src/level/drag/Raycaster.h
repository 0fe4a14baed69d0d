#pragma once

#include "platform/math/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace th {

// The ray holder the level uses for picking and dragging: the current ray and its last hit.
class Raycaster {
public:
    th::Ray Ray;
    RaycastHit RaycastHitRasult;

    // Against the surfaces (layer "Room").
    bool Raycast();
    // Against the pieces (layer "Funiture").
    bool BeginRaycast();
    // Against the layers "UI" and "FunitureUI".
    bool RaycastUI();
};

}  // namespace th
