/*
 * Registers a furniture component with no fields beyond its base's.
 */
#include "level/furniture/CubeFuniture.h"

#include "platform/scene/ComponentRegistry.h"

namespace th {

TH_COMPONENT(CubeFuniture).Base<BaseFurniture>();

CubeFuniture::~CubeFuniture() = default;

}  // namespace th
