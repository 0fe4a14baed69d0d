#pragma once

#include <functional>
#include <string>

#include "platform/serial/Json.h"
#include "platform/serial/JsonContext.h"

namespace th {

class Component;
class ComponentType;

// An operation a file may wire to a widget event (a button's onClick): a method of a registered
// component type, taking nothing or one argument that the file gives.
struct ComponentMethod {
    // Calls the method on a component of its owner type.
    using Call = std::function<void(Component*)>;

    std::string name;
    const ComponentType* owner = nullptr;
    // Reads the file's argument (null when the file gives none) and makes the call; false, with the
    // reason in `context`, when the argument does not fit.
    std::function<bool(const Json& argument, JsonContext& context, Call& call)> bind;
};

}  // namespace th
