/*
 * Keeps the process-wide table of component types, indexed by registered name and by C++ type.
 * Adding a type only stores it and marks the table dirty; the next lookup links bases, gathers
 * member lists and logs clashes before it answers. A type's members and base must be declared
 * before that lookup, since only adding a type sets the dirty mark.
 */
#include "platform/scene/ComponentRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "platform/log/Debug.h"

namespace th {

namespace detail {
// Defined beside the engine registrations; calling it keeps their object file in every link.
void LinkEngineComponents();
}  // namespace detail

namespace {

struct RegistryState {
    // Owned through pointers so that a type keeps its address while the vector grows; the maps,
    // base links and declarations all hold that address.
    std::vector<std::unique_ptr<ComponentType>> types;
    std::unordered_map<std::string, ComponentType*> byName;
    std::unordered_map<std::type_index, ComponentType*> byType;
    bool dirty = false;
};

RegistryState& S() {
    // Built on first use, so a registration running during static initialization finds it ready
    // whatever the order of the object files.
    static RegistryState state;
    return state;
}

std::string Demangled(const char* name) {
    int status = 0;
    char* plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string text = status == 0 && plain ? plain : name;
    // The demangler allocates its result with malloc, hence free, which also accepts the null of a
    // failed call.
    std::free(plain);
    // Drops only a leading namespace: "th::Outline" becomes "Outline".
    if (text.rfind("th::", 0) == 0) text.erase(0, 4);
    return text;
}

// Resolves bases and reports members a file could not tell apart (names a base already uses), once
// per batch of registrations.
void Finalize() {
    RegistryState& s = S();
    if (!s.dirty) return;
    s.dirty = false;
    for (auto& type : s.types) {
        // void marks a type that declared no base.
        if (type->baseType() == typeid(void)) continue;
        auto it = s.byType.find(type->baseType());
        if (it == s.byType.end()) {
            Debug::LogError("Component type '" + type->name() + "': its base " +
                            Demangled(type->baseType().name()) + " is not registered");
            type->ResolveBase(nullptr);
        } else {
            type->ResolveBase(it->second);
        }
    }
    // Needs every base link from the loop above, because gathering walks the whole chain.
    for (auto& type : s.types)
        type->CollectMembers();
    for (auto& type : s.types) {
        std::unordered_set<std::string> seen;
        // The base's full list is already gathered here, so a clash with a distant ancestor is
        // found too.
        if (type->base()) {
            for (const ComponentMember* member : type->base()->members())
                seen.insert(member->name);
        }
        for (const ComponentMember& member : type->ownMembers()) {
            if (!seen.insert(member.name).second) {
                Debug::LogError("Component type '" + type->name() + "': member '" + member.name +
                                "' appears twice (here or in its base)");
            }
        }
    }
}

}  // namespace

ComponentType& ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
    RegistryState& s = S();
    ComponentType& added = *type;
    // Stored even when it turns out to be a duplicate, so the reference returned to the chained
    // declaration stays valid; a duplicate is just left out of both maps.
    s.types.push_back(std::move(type));
    s.dirty = true;
    if (s.byName.count(added.name()) || s.byType.count(added.type())) {
        Debug::LogError("Component type '" + added.name() + "' is registered twice; the first one stays");
        return added;
    }
    s.byName.emplace(added.name(), &added);
    s.byType.emplace(added.type(), &added);
    return added;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    detail::LinkEngineComponents();
    Finalize();
    auto it = S().byName.find(std::string(name));
    return it == S().byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) {
    detail::LinkEngineComponents();
    Finalize();
    auto it = S().byType.find(type);
    return it == S().byType.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::TypeOf(const Component* component) {
    if (!component) return nullptr;
    // typeid looks at the object's dynamic class, so an unregistered subclass of a registered type
    // gives null.
    return Find(std::type_index(typeid(*component)));
}

std::string ComponentRegistry::NameOf(std::type_index type) {
    if (const ComponentType* registered = Find(type)) return registered->name();
    return Demangled(type.name());
}

std::vector<const ComponentType*> ComponentRegistry::All() {
    detail::LinkEngineComponents();
    Finalize();
    std::vector<const ComponentType*> all;
    for (const auto& [name, type] : S().byName)
        all.push_back(type);
    // The map's order is unspecified; sorting makes the result repeatable.
    std::sort(all.begin(), all.end(), [](const auto* a, const auto* b) { return a->name() < b->name(); });
    return all;
}

}  // namespace th
