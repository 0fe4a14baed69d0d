#include "level/play/CurrentLevelSaver.h"

#include "level/drag/BaseFunitureRayCast.h"
#include "level/furniture/ObjType.h"
#include "platform/scene/ComponentRegistry.h"

namespace th {

TH_COMPONENT(CurrentLevelSaver, LevelObjTypes, DragFuniture);

ObjType* CurrentLevelSaver::SurfaceAt(int index) const {
    if (index < 0 || index >= static_cast<int>(LevelObjTypes.size())) return nullptr;
    return LevelObjTypes[static_cast<size_t>(index)].get();
}

}  // namespace th
