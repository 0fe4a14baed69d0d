#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/ComponentMember.h"
#include "platform/scene/ComponentMethod.h"
#include "platform/scene/SceneError.h"
#include "platform/serial/FieldTable.h"
#include "platform/serial/Json.h"

namespace th {

class Component;
class GameObject;

// A component class as scene files know it: its registered name, how to add one to an object, and
// its members (its own, then those of its registered base type, base members first).
class ComponentType {
public:
    using Factory = Component* (*)(GameObject*);
    using Cast = void* (*)(Component*);
    using ConstCast = const void* (*)(const Component*);
    using InstanceTest = bool (*)(const Component*);
    // A failed member: its kind, the field path under the type ("BoxCollider.size.x") and the message.
    using Report = std::function<void(SceneErrorKind kind, std::string field, std::string message)>;

    ComponentType(std::string name, std::type_index type, Factory factory, Cast cast, ConstCast constCast,
                  InstanceTest isInstance, bool isTransform);

    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }
    // Base-only types (Behaviour, Renderer, Collider) lend their members and cannot be added.
    bool isAbstract() const { return factory_ == nullptr || abstract_; }
    bool isTransform() const { return isTransform_; }
    const ComponentType* base() const { return base_; }

    // A new component of this type on the object (a transform type replaces the object's transform);
    // null for base-only types.
    Component* AddTo(GameObject* go) const;
    // The component is of this type or derives from it.
    bool IsInstance(const Component* component) const { return isInstance_(component); }
    void* RecordOf(Component* component) const { return cast_(component); }
    const void* RecordOf(const Component* component) const { return constCast_(component); }

    // Every member, base members first.
    const std::vector<const ComponentMember*>& members() const { return all_; }
    const ComponentMember* FindMember(std::string_view name) const;
    // The method files may wire by that name, of this type or the nearest base that has one.
    const ComponentMethod* FindMethod(std::string_view name) const;

    // Reads the members `fields` (an object) names, in member order, every one it can; each failure
    // and each key without a member goes to `report`.
    void ReadFields(Component* component, const Json& fields, const Report& report) const;
    // An object of every member's value.
    void WriteFields(const Component* component, Json& out, JsonContext& context) const;

    // --- registration (ComponentRegistry and ComponentDeclaration) ---
    void AddMember(ComponentMember member);
    void AddMethod(ComponentMethod method);
    void AddFields(const FieldTable& table);
    void SetBaseType(std::type_index base) { baseType_ = base; }
    std::type_index baseType() const { return baseType_; }
    void SetAbstract() { abstract_ = true; }
    void ResolveBase(const ComponentType* base) { base_ = base; }
    // Gathers the members of the whole chain (after every base is resolved).
    void CollectMembers();
    const std::vector<ComponentMember>& ownMembers() const { return own_; }

private:
    std::string name_;
    std::type_index type_;
    Factory factory_;
    Cast cast_;
    ConstCast constCast_;
    InstanceTest isInstance_;
    bool isTransform_;
    bool abstract_ = false;
    std::type_index baseType_ = typeid(void);
    const ComponentType* base_ = nullptr;
    std::vector<ComponentMember> own_;
    std::vector<ComponentMethod> methods_;
    std::vector<const ComponentMember*> all_;
    std::unordered_map<std::string_view, std::size_t> index_;  // position in all_ by name (first wins)
};

}  // namespace th
