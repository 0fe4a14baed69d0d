/*
 * Spawns the prefab a reference names by handing its key to PrefabLibrary.
 */
#include "platform/scene/PrefabRef.h"

#include "platform/scene/PrefabLibrary.h"

namespace th {

GameObject* PrefabRef::Instantiate(Transform* parent) const {
    if (key.empty()) return nullptr;
    return PrefabLibrary::Instantiate(key, parent);
}

}  // namespace th
