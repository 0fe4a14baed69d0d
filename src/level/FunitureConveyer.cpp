/*
 * Registers the component FunitureConveyer with its one field, lstFurniture.
 */
#include "level/FunitureConveyer.h"

#include "level/BaseFurniture.h"
#include "platform/scene/ComponentRegistry.h"

namespace th {

TH_COMPONENT(FunitureConveyer, lstFurniture);

}  // namespace th
