/*
 * Builds a list of registry names from a fixed table of the level's component classes. Names()
 * walks the table once and asks the component registry for the name of each class, so the result
 * follows table order and no name is spelled out here. It keeps no state between calls and returns
 * a new vector each time.
 */
#include "level/play/LevelComponents.h"

#include <typeinfo>

#include "level/boxes/Leve4Uniquelogic.h"
#include "level/boxes/OrganizeBox.h"
#include "level/boxes/Storagebox.h"
#include "level/drag/BaseFunitureRayCast.h"
#include "level/drag/BookRaycast.h"
#include "level/drag/CubeRaycast.h"
#include "level/drag/CurrentLevelColliderManager.h"
#include "level/drag/DrawersRaycast.h"
#include "level/drag/PendantRaycast.h"
#include "level/furniture/BaseFurniture.h"
#include "level/furniture/BaseFurnitureAnnimation.h"
#include "level/furniture/BaseFurnitureRules.h"
#include "level/furniture/CubeAnimation.h"
#include "level/furniture/CubeFuniture.h"
#include "level/furniture/CubeRules.h"
#include "level/furniture/FunitureConveyer.h"
#include "level/furniture/HookObjType.h"
#include "level/furniture/LevelEffect.h"
#include "level/furniture/ObjType.h"
#include "level/play/CurrentLevelFunitureManager.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelRemoveFunitureManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "platform/scene/ComponentRegistry.h"

namespace th {

std::vector<std::string> LevelComponents::Names() {
    // Listing a class by typeid needs its full definition, hence the include for each entry. The
    // reference also does the linking work: compilers commonly emit a polymorphic class's type
    // information beside its virtual table, in the source file that implements it, so naming the
    // class here draws that file in. A new scene component of the level needs both its include and
    // an entry here.
    const std::type_info* types[] = {&typeid(CurrentLevelManager),
                                     &typeid(CurrentLevelSaver),
                                     &typeid(CurrentLevelColliderManager),
                                     &typeid(CurrentLevelFunitureManager),
                                     &typeid(CurrentLevelRemoveFunitureManager),
                                     &typeid(ObjType),
                                     &typeid(HookObjType),
                                     &typeid(BaseFurniture),
                                     &typeid(BaseFurnitureRules),
                                     &typeid(BaseFurnitureAnnimation),
                                     &typeid(BaseFunitureRayCast),
                                     &typeid(PendantRaycast),
                                     &typeid(CubeFuniture),
                                     &typeid(CubeRules),
                                     &typeid(CubeAnimation),
                                     &typeid(CubeRaycast),
                                     &typeid(DrawersRaycast),
                                     &typeid(BookRaycast),
                                     &typeid(OrganizeBox),
                                     &typeid(Leve4Uniquelogic),
                                     &typeid(Storagebox),
                                     &typeid(LevelEffect),
                                     &typeid(FunitureConveyer)};
    std::vector<std::string> names;
    // Names come out in table order, so the first is the one registered for CurrentLevelManager.
    for (const std::type_info* type : types)
        names.push_back(ComponentRegistry::NameOf(*type));
    return names;
}

}  // namespace th
