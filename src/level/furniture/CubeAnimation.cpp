/*
 * Registers a component that adds no fields to its base's.
 */
#include "level/furniture/CubeAnimation.h"

#include "platform/scene/ComponentRegistry.h"

namespace th {

TH_COMPONENT(CubeAnimation).Base<BaseFurnitureAnnimation>();

CubeAnimation::~CubeAnimation() = default;

}  // namespace th
