#include "level/drag/Raycaster.h"

#include <cstdint>

#include "platform/core/LayerMask.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"

namespace th {

// The game's layer names are fixed, so their masks are looked up once.
bool Raycaster::Raycast() {
    static const uint32_t room = LayerMask::GetMask({"Room"});
    return Physics::Raycast(Ray, RaycastHitRasult, Mathf::Infinity, room);
}

bool Raycaster::BeginRaycast() {
    static const uint32_t pieces = LayerMask::GetMask({"Funiture"});
    return Physics::Raycast(Ray, RaycastHitRasult, Mathf::Infinity, pieces);
}

bool Raycaster::RaycastUI() {
    static const uint32_t ui = LayerMask::GetMask({"UI", "FunitureUI"});
    return Physics::Raycast(Ray, RaycastHitRasult, Mathf::Infinity, ui);
}

}  // namespace th
