#pragma once

#include <type_traits>
#include <typeindex>

#include "platform/core/GameObject.h"
#include "platform/core/Ptr.h"
#include "platform/scene/SceneReadScope.h"
#include "platform/serial/JsonTraits.h"

namespace th {

namespace detail {

// Reads null or {"ref": "<id path>"} / {"ref": "<id path>", "component": "<type>"} against the file
// being read; for null the target stays empty.
bool ReadReference(const Json& in, RefTarget& target, JsonContext& context);
// Fails because the referenced object has nothing of the field's type.
bool ReferenceTypeMismatch(const RefTarget& target, std::type_index wanted, JsonContext& context);
// null, or {"object": "<path of names>"[, "component": "<type>"]}: a description, not a loadable ref
// (ids are a file's own; the live objects do not keep them).
void WriteReference(Json& out, const Object* target);

template <class T>
T* PickReferenced(const RefTarget& target) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return target.component ? nullptr : target.object;
    } else {
        if (target.component) return dynamic_cast<T*>(target.component);
        for (const auto& component : target.object->components()) {
            if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
        }
        return nullptr;
    }
}

}  // namespace detail

// References between objects of one file: {"ref": "board"} is the object with id "board" (or the
// component with that id), {"ref": "board", "component": "BoxCollider"} its first BoxCollider, and
// "table1/lamp" reaches the object with id "lamp" inside the prefab instance with id "table1". A
// component field takes the first component of its type on the referenced object. Only scene and
// prefab files can hold references; reading one elsewhere fails.
template <class T>
struct JsonTraits<Ptr<T>> {
    static void Write(Json& out, const Ptr<T>& value, JsonContext&) {
        const Object* object = nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            object = value.get();
        } else {
            object = dynamic_cast<const Object*>(value.get());
        }
        detail::WriteReference(out, object);
    }
    static bool Read(const Json& in, Ptr<T>& value, JsonContext& context) {
        RefTarget target;
        if (!detail::ReadReference(in, target, context)) return false;
        if (!target.object) {
            value = nullptr;
            return true;
        }
        T* picked = detail::PickReferenced<T>(target);
        if (!picked) return detail::ReferenceTypeMismatch(target, typeid(T), context);
        value = picked;
        return true;
    }
};

}  // namespace th
