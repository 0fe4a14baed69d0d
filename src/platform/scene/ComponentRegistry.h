#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/AssetTraits.h"
#include "platform/scene/ComponentDeclaration.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/EnumNames.h"
#include "platform/scene/RefTraits.h"
#include "platform/serial/FieldTable.h"
#include "platform/serial/Reflect.h"

// Registers a component class for scene and prefab files, beside the class (in its .cpp, in the
// class's namespace):
//
//     TH_COMPONENT(BoxCollider, center, size).Base<Collider>();   // public fields, listed here
//     TH_COMPONENT(LevelItem);                                   // the class's own TH_FIELDS line
//     TH_COMPONENT(Outline).Property("outlineColor", &Outline::outlineColor, &Outline::SetOutlineColor);
//
// Fields listed in the macro are declared with TH_REFLECT, so they are public fields named letter for
// letter; a class with TH_FIELDS / TH_DERIVED_FIELDS is registered with no list. Members of a
// registered base type come first: Behaviour's `enabled` for every behaviour, others with .Base<B>().
// Files name the type by the class name: {"BoxCollider": {"size": {"x": 1, "y": 1, "z": 1}}}.
#define TH_COMPONENT(Type, ...)                                                              \
    __VA_OPT__(TH_REFLECT(Type, __VA_ARGS__);)                                               \
    [[maybe_unused]] static const auto TH_SCENE_CAT_(thComponentDeclaration_, __COUNTER__) = \
        ::th::ComponentRegistry::Declare<Type>(#Type)

#define TH_SCENE_CAT_(a, b) TH_SCENE_CAT2_(a, b)
#define TH_SCENE_CAT2_(a, b) a##b

namespace th {

// Every component type scene files can name. Engine components are registered by this library;
// game components register themselves with TH_COMPONENT.
class ComponentRegistry {
public:
    template <class T>
    static ComponentDeclaration<T> Declare(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        ComponentType::Factory factory = nullptr;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            factory = [](GameObject* go) -> Component* { return go->AddComponent<T>(); };
        }
        ComponentType& type = Add(std::make_unique<ComponentType>(
            std::move(name), typeid(T), factory, [](Component* c) -> void* { return static_cast<T*>(c); },
            [](const Component* c) -> const void* { return static_cast<const T*>(c); },
            [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; },
            std::is_base_of_v<Transform, T>));
        if constexpr (Reflected<T>) type.AddFields(FieldTable::Of<T>());
        if constexpr (std::is_base_of_v<Behaviour, T> && !std::is_same_v<T, Behaviour>) {
            type.SetBaseType(typeid(Behaviour));
        }
        return ComponentDeclaration<T>(type);
    }

    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(std::type_index type);
    // The registered type of the component's own class (not a base), or null.
    static const ComponentType* TypeOf(const Component* component);
    // The registered name of a class, or its C++ name when it is not registered.
    static std::string NameOf(std::type_index type);
    // Every registered type, by name.
    static std::vector<const ComponentType*> All();

private:
    static ComponentType& Add(std::unique_ptr<ComponentType> type);
};

}  // namespace th
