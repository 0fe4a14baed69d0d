/*
 * Registers MapButton and its mapManager field with the component registry.
 */
#include "map/MapButton.h"

#include "map/MapManager.h"
#include "platform/scene/ComponentRegistry.h"

namespace th {

TH_COMPONENT(MapButton, mapManager);

}  // namespace th
