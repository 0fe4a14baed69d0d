/*
 * Implements creation, activation and component attachment for game objects, leaving ownership and
 * lifecycle messages to Engine. An object's effective state depends on its scene and its ancestors
 * as well as its own flag, so SetActive compares that state before and after the change and
 * reports only real transitions. Slot 0 of components_ holds the transform, which the destructor
 * and ReplaceTransform rely on.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneData.h"
#include "platform/core/SceneManager.h"

namespace th {

GameObject* GameObject::Create(std::string name, Transform* parent) {
    SceneData* scene = parent ? parent->gameObject()->sceneData_ : Engine::sceneForNewObjects();
    GameObject* go = Engine::NewGameObject(scene);
    go->SetName(std::move(name));
    if (parent) go->transform_->SetParent(parent, false);
    return go;
}

GameObject::~GameObject() {
    // Components other than the transform go first; the transform holds the hierarchy links.
    while (components_.size() > 1)
        components_.pop_back();
    components_.clear();
}

Scene GameObject::scene() const {
    return Scene(sceneData_ ? sceneData_->handle : 0);
}

bool GameObject::activeInHierarchy() const {
    if (!sceneData_ || !sceneData_->activated) return false;
    for (const Transform* t = transform_; t; t = t->parent()) {
        if (!t->gameObject()->activeSelf_) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    // Under an inactive parent both readings are false, so only the flag changes; the messages
    // come when the parent is activated.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    bool now = activeInHierarchy();
    if (Engine::lifecycleSuppressed()) return;
    if (!was && now) {
        Engine::OnBecameActive(this);
    } else if (was && !now) {
        Engine::OnBecameInactive(this);
    }
}

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> component,
                                            std::unique_ptr<Component> (*cloner)(const Component&)) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->cloner_ = cloner;
    components_.push_back(std::move(component));
    // Last, because Awake may run inside this call and needs gameObject_ set and the component in
    // the list.
    Engine::OnComponentAdded(raw);
    return raw;
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> t,
                                  std::unique_ptr<Component> (*cloner)(const Component&)) {
    Transform* old = transform_;
    t->gameObject_ = this;
    t->cloner_ = cloner;
    t->localPosition_ = old->localPosition_;
    t->localRotation_ = old->localRotation_;
    t->localScale_ = old->localScale_;
    t->parent_ = old->parent_;
    t->children_ = old->children_;
    if (old->parent_) {
        // Swapped in place to keep the sibling order.
        for (Transform*& sibling : old->parent_->children_)
            if (sibling == old) sibling = t.get();
    }
    for (Transform* child : t->children_)
        child->parent_ = t.get();
    old->parent_ = nullptr;
    old->children_.clear();
    transform_ = t.get();
    t->MarkDirty();
    // Frees the old transform, so pointers to it obtained earlier are no longer valid.
    components_[0] = std::move(t);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    return SceneManager::FindActiveObject(nameOrPath);
}

}  // namespace th
