#pragma once

#include <string>

namespace th {

class GameObject;
class Transform;

// A prefab a component spawns at run time (a spawner's template, a panel's item). Files write it as
// {"asset": "prefabs/table"}; loading checks that the prefab exists (it is not built then, so a
// prefab may name itself).
struct PrefabRef {
    std::string key;

    bool empty() const { return key.empty(); }
    // PrefabLibrary::Instantiate(key, parent); null for an empty reference or a prefab that fails.
    GameObject* Instantiate(Transform* parent = nullptr) const;
    friend bool operator==(const PrefabRef&, const PrefabRef&) = default;
};

}  // namespace th
