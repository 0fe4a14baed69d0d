/*
 * Registers the marker component under its type with the component registry.
 */
#include "flow/AudioManager.h"

#include "platform/scene/ComponentRegistry.h"

namespace th {

TH_COMPONENT(AudioManager);

}  // namespace th
