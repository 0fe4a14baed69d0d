#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "platform/scene/ComponentType.h"
#include "platform/serial/JsonTraits.h"

namespace th {

// The chainable tail of a component registration (see TH_COMPONENT):
//     TH_COMPONENT(Outline)
//         .Property("outlineColor", &Outline::outlineColor, &Outline::SetOutlineColor)
//         .Base<Behaviour>();
template <class T>
class ComponentDeclaration {
public:
    explicit ComponentDeclaration(ComponentType& type) : type_(&type) {}

    // A setting read through a getter and a setter (members, or callables taking the component). The
    // value read starts from the getter's, so a partial vector keeps the components it leaves out.
    template <class Get, class Set>
    ComponentDeclaration Property(std::string name, Get get, Set set) const {
        using Value = std::remove_cvref_t<std::invoke_result_t<Get, const T&>>;
        static_assert(JsonSerializable<Value>, "a component property has a type without JsonTraits");
        type_->AddMember(ComponentMember{std::move(name), type_,
                                         [get](const void* record, Json& out, JsonContext& context) {
                                             const T& component = *static_cast<const T*>(record);
                                             JsonTraits<Value>::Write(out, std::invoke(get, component),
                                                                      context);
                                         },
                                         [get, set](void* record, const Json& in, JsonContext& context) {
                                             T& component = *static_cast<T*>(record);
                                             Value value = std::invoke(get, std::as_const(component));
                                             if (!JsonTraits<Value>::Read(in, value, context)) return false;
                                             std::invoke(set, component, std::move(value));
                                             return true;
                                         }});
        return *this;
    }

    // The registered type whose members come first (Behaviour is the default for behaviours).
    template <class B>
    ComponentDeclaration Base() const {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base names a base class");
        type_->SetBaseType(typeid(B));
        return *this;
    }

    // Lends its members to derived types; files cannot add it.
    ComponentDeclaration Abstract() const {
        type_->SetAbstract();
        return *this;
    }

    ComponentType& type() const { return *type_; }

private:
    ComponentType* type_;
};

}  // namespace th
