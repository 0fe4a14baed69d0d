/*
 * Passes a component's transform and name, including renames, through to its game object; an
 * unattached one keeps its own name and has no transform.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"

namespace th {

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::name() const {
    return gameObject_ ? gameObject_->name() : Object::name();
}

void Component::SetName(std::string n) {
    if (gameObject_) {
        gameObject_->SetName(std::move(n));
    } else {
        Object::SetName(std::move(n));
    }
}

}  // namespace th
