/*
 * Registers MapConfig, which has no fields, with the component registry.
 */
#include "map/MapConfig.h"

#include "platform/scene/ComponentRegistry.h"

namespace th {

TH_COMPONENT(MapConfig);

}  // namespace th
