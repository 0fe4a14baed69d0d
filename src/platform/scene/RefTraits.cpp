/*
 * Resolves the references that scene and prefab files hold between their objects, and describes
 * live references when fields are written. A read checks the JSON's shape first, then looks the id
 * up through the SceneReadScope in force, then narrows the result to the named component type, if
 * there is one. The typed Ptr reader in the header picks its object or component from that result
 * and calls ReferenceTypeMismatch when nothing fits.
 */
#include "platform/scene/RefTraits.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/ComponentRegistry.h"

namespace th {

namespace detail {

namespace {

// Fail takes only text, so the error kind is noted separately through the read scope before
// failing.
bool Dangling(JsonContext& context, const std::string& message) {
    SceneReadScope::NoteKind(SceneErrorKind::DanglingReference);
    return context.Fail(message);
}

// Walks up the parents and puts each name in front, so a Lamp under Table under Room gives
// "Room/Table/Lamp".
std::string PathOf(const GameObject* go) {
    std::string path = go->name();
    for (const Transform* t = go->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

}  // namespace

// After a failure the target may already hold what the lookup found, so callers may use it only
// when this returns true.
bool ReadReference(const Json& in, RefTarget& target, JsonContext& context) {
    target = RefTarget{};
    if (in.is_null()) return true;
    if (!in.is_object())
        return context.Fail(std::string("expected {\"ref\": \"<id>\"}, got ") + in.type_name());
    auto ref = in.find("ref");
    if (ref == in.end() || !ref->is_string()) return context.Fail("expected {\"ref\": \"<id>\"}");
    const Json* componentName = nullptr;
    for (const auto& member : in.items()) {
        if (member.key() == "ref") continue;
        if (member.key() == "component" && member.value().is_string()) {
            componentName = &member.value();
            continue;
        }
        // Any extra member fails here, whatever rejectUnknownFields says; "component" gets this
        // far only when its value is not a string.
        JsonContext::Scope scope(context, member.key());
        if (member.key() == "component") return context.Fail("expected a component type name");
        return context.Fail("unknown field");
    }
    const ReferenceLookup* lookup = SceneReadScope::lookup();
    const std::string& id = ref->get_ref<const std::string&>();
    if (!lookup)
        return context.Fail("references to '" + id + "' can only be read from scene and prefab files");
    std::string error;
    if (!lookup->Find(id, target, error)) return Dangling(context, error);
    if (!componentName) return true;
    const std::string& typeName = componentName->get_ref<const std::string&>();
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (!type) {
        SceneReadScope::NoteKind(SceneErrorKind::UnknownComponent);
        return context.Fail("unknown component type '" + typeName + "'");
    }
    // The id named a component directly, so "component" acts as a check on its type and no other
    // component of the object is tried.
    if (target.component) {
        if (type->IsInstance(target.component)) return true;
        return Dangling(context, "'" + id + "' is a " + ComponentRegistry::NameOf(typeid(*target.component)) +
                                     ", not a " + typeName);
    }
    for (const auto& component : target.object->components()) {
        if (type->IsInstance(component.get())) {
            target.component = component.get();
            return true;
        }
    }
    return Dangling(context, "'" + id + "' has no " + typeName);
}

// Expects a target that was found: without a component, target.object must not be null. A
// BoxCollider named for a Light field reads "the reference names a BoxCollider; the field holds a
// Light".
bool ReferenceTypeMismatch(const RefTarget& target, std::type_index wanted, JsonContext& context) {
    std::string field = wanted == typeid(GameObject) ? "an object" : "a " + ComponentRegistry::NameOf(wanted);
    if (target.component) {
        return Dangling(context, "the reference names a " +
                                     ComponentRegistry::NameOf(typeid(*target.component)) +
                                     "; the field holds " + field);
    }
    return Dangling(context,
                    "object '" + target.object->name() + "' has no " + ComponentRegistry::NameOf(wanted));
}

void WriteReference(Json& out, const Object* target) {
    if (!target) {
        out = nullptr;
        return;
    }
    out = Json::object();
    if (const auto* go = dynamic_cast<const GameObject*>(target)) {
        out["object"] = PathOf(go);
    } else if (const auto* component = dynamic_cast<const Component*>(target)) {
        out["object"] = PathOf(component->gameObject());
        // typeid on the dereferenced component gives its actual class, even when the field is
        // declared with a base type.
        out["component"] = ComponentRegistry::NameOf(typeid(*component));
    } else {
        out["object"] = target->name();
    }
}

}  // namespace detail

}  // namespace th
