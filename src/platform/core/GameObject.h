/*
 * Holds a scene node's data and the templates that add components and look them up by type.
 * AddComponent builds the component, pairs it with a copy function for its type and attaches it,
 * which may run Awake before the call returns. Lookups match by dynamic_cast, so asking for a base
 * class finds derived components, and they try the object itself before its children or ancestors.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace th {

struct SceneData;

// A node of a scene: name, active flag, layer, a transform and components. Owned by the engine;
// created with Create and removed with Object::Destroy.
class GameObject final : public Object {
public:
    // Creates an active object in the scene being built, or else in the active scene.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // Active objects only, over every loaded scene; a path "A/B/C" walks down from a root named A.
    static GameObject* Find(std::string_view nameOrPath);

    Transform* transform() const { return transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    Scene scene() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Engine internals.
    Component* AddComponentInstance(std::unique_ptr<Component> component,
                                    std::unique_ptr<Component> (*cloner)(const Component&));
    ~GameObject() override;

private:
    friend class Engine;
    friend class Transform;
    friend class ObjectCloner;
    friend class SceneManager;
    GameObject() = default;

    // Copies a component through its base reference; c must really be a T, as the static_cast does
    // not check. A type without a copy constructor yields null, so callers must expect that.
    template <class T>
    static std::unique_ptr<Component> CloneAs(const Component& c) {
        if constexpr (std::is_copy_constructible_v<T>) {
            return std::make_unique<T>(static_cast<const T&>(c));
        } else {
            return nullptr;
        }
    }
    void ReplaceTransform(std::unique_ptr<Transform> t,
                          std::unique_ptr<Component> (*cloner)(const Component&));

    Transform* transform_ = nullptr;
    // In the order added, with the transform in slot 0.
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    int layer_ = 0;
    std::string tag_ = "Untagged";
    // Not owned. When null, the object belongs to no scene and activeInHierarchy is false.
    SceneData* sceneData_ = nullptr;
    // Position in the engine's registry, updated when another object's removal moves this one.
    size_t registryIndex_ = 0;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    // Taken before the move, which empties component.
    T* raw = component.get();
    // An object has one transform, so a Transform type replaces the current one, taking over its
    // place in the hierarchy, instead of being appended.
    if constexpr (std::is_base_of_v<Transform, T>) {
        ReplaceTransform(std::move(component), &CloneAs<T>);
    } else {
        AddComponentInstance(std::move(component), &CloneAs<T>);
    }
    return raw;
}

// Returns the first match in list order, or null. Since the transform sits in slot 0, asking for
// Component itself yields the transform.
template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

// Depth first, each branch searched fully before the next: with children A (holding C) and B, the
// order is this object, A, C, B. Unless includeInactive is set, an inactive start returns null at
// once.
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform_->children()) {
        GameObject* go = child->gameObject();
        // The parent is known to be active in the hierarchy here, so the child's own flag decides
        // for it.
        if (!includeInactive && !go->activeSelf()) continue;
        if (T* found = go->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

// Visits in the same order as GetComponentInChildren, so a parent's matches come before its
// children's.
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    auto own = GetComponents<T>();
    out.insert(out.end(), own.begin(), own.end());
    for (Transform* child : transform_->children()) {
        GameObject* go = child->gameObject();
        if (!includeInactive && !go->activeSelf()) continue;
        auto sub = go->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

// Starts at this object, not its parent. Inactive objects are skipped rather than ending the walk,
// since an ancestor further up may still be active.
template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (Transform* t = transform_; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* found = go->GetComponent<T>()) return found;
    }
    return nullptr;
}

// Matches come nearest first: this object's, then its parent's, up to the root.
template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> out;
    for (Transform* t = transform_; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        auto own = go->GetComponents<T>();
        out.insert(out.end(), own.begin(), own.end());
    }
    return out;
}

// Component forwarding, defined here where GameObject is complete.
template <class T>
T* Component::GetComponent() const {
    // Needs an attached component: unlike name and transform, the forwarders here do not check
    // gameObject_ for null.
    return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace th
