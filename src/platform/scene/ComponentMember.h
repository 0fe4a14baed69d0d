#pragma once

#include <functional>
#include <string>

#include "platform/serial/Json.h"
#include "platform/serial/JsonContext.h"

namespace th {

class ComponentType;

// One setting a file can give a component type: a reflected field or a property (getter and setter).
// `record` is the component as its owner type sees it (ComponentType::RecordOf).
struct ComponentMember {
    std::string name;
    const ComponentType* owner = nullptr;
    std::function<void(const void* record, Json& out, JsonContext& context)> write;
    std::function<bool(void* record, const Json& in, JsonContext& context)> read;
};

}  // namespace th
