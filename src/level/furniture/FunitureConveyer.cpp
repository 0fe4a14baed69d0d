/*
 * Registers the list component with its one field, lstFurniture.
 */
#include "level/furniture/FunitureConveyer.h"

#include "level/furniture/BaseFurniture.h"
#include "platform/scene/ComponentRegistry.h"

namespace th {

TH_COMPONENT(FunitureConveyer, lstFurniture);

}  // namespace th
