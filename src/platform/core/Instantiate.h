#pragma once

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace th {

// Copies an object tree: every component is copied field by field, and every Ptr inside the tree that
// pointed at an object or component of the original now points at its counterpart in the copy.
// Ptrs to things outside the tree are kept. The copy wakes (Awake, OnEnable) once it is complete.
// Without a parent the copy goes to the active scene (or the scene being built).
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);

// Copies the component's whole object and returns the matching component of the copy.
template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr, bool worldPositionStays = false);

namespace detail {
// The component of `copyRoot` standing where `component` stands under `originalRoot`.
Component* CounterpartIn(const GameObject* originalRoot, GameObject* copyRoot, const Component* component);
}  // namespace detail

template <class T>
T* Instantiate(const T* original, Transform* parent, bool worldPositionStays) {
    if (!original) return nullptr;
    const GameObject* go = original->gameObject();
    GameObject* copy = Instantiate(go, parent, worldPositionStays);
    return dynamic_cast<T*>(detail::CounterpartIn(go, copy, original));
}

}  // namespace th
