#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "platform/scene/ComponentMethod.h"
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

    // An operation files may wire to a button's onClick by name: a member function or a callable
    // taking the component. A result is dropped (a task is let run on its own).
    //     TH_COMPONENT(PauseUI).Method("Resume", &PauseUI::Resume);
    template <class Fn>
    ComponentDeclaration Method(std::string name, Fn fn) const {
        static_assert(std::is_invocable_v<Fn, T&>, "a method without argument is callable on the component");
        type_->AddMethod(
            ComponentMethod{std::move(name), type_,
                            [fn](const Json& argument, JsonContext& context, ComponentMethod::Call& call) {
                                if (!argument.is_null()) return context.Fail("this method takes no argument");
                                call = [fn](Component* component) {
                                    if (auto* typed = dynamic_cast<T*>(component)) CallDropping(fn, *typed);
                                };
                                return true;
                            }});
        return *this;
    }
    // The same for a method taking one argument, which the file gives ("argument": 2).
    template <class Arg, class Fn>
    ComponentDeclaration Method(std::string name, Fn fn) const {
        static_assert(std::is_invocable_v<Fn, T&, Arg>, "the method takes the component and the argument");
        static_assert(JsonSerializable<Arg>, "a method argument has a type without JsonTraits");
        type_->AddMethod(
            ComponentMethod{std::move(name), type_,
                            [fn](const Json& argument, JsonContext& context, ComponentMethod::Call& call) {
                                Arg value{};
                                if (argument.is_null()) return context.Fail("this method takes an argument");
                                if (!JsonTraits<Arg>::Read(argument, value, context)) return false;
                                call = [fn, value](Component* component) {
                                    if (auto* typed = dynamic_cast<T*>(component))
                                        CallDropping(fn, *typed, value);
                                };
                                return true;
                            }});
        return *this;
    }

    // A member with its own reader and writer (a button's wired calls).
    ComponentDeclaration Member(ComponentMember member) const {
        type_->AddMember(std::move(member));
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
    // Tasks started by a click run on by themselves.
    template <class Fn, class... A>
    static void CallDropping(const Fn& fn, A&... args) {
        using R = std::invoke_result_t<const Fn&, A&...>;
        if constexpr (std::is_void_v<R>) {
            std::invoke(fn, args...);
        } else {
            R result = std::invoke(fn, args...);
            if constexpr (requires { result.Forget(); }) result.Forget();
        }
    }

    ComponentType* type_;
};

}  // namespace th
