/*
 * Registers CubeRaycast as a scene component, adding no fields to its base's.
 */
#include "level/drag/CubeRaycast.h"

#include "platform/scene/ComponentRegistry.h"

namespace th {

TH_COMPONENT(CubeRaycast).Base<BaseFunitureRayCast>();

CubeRaycast::~CubeRaycast() = default;

}  // namespace th
