/*
 * Registers CubeRules as a scene component with BaseFurnitureRules as its base.
 */
#include "level/furniture/CubeRules.h"

#include "platform/scene/ComponentRegistry.h"

namespace th {

TH_COMPONENT(CubeRules).Base<BaseFurnitureRules>();

CubeRules::~CubeRules() = default;

}  // namespace th
