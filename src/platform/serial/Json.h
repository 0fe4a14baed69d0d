#pragma once

#include <nlohmann/json.hpp>

namespace th {

// The engine's JSON value. Objects keep their keys in insertion order, so records come out with their
// fields in declaration order.
using Json = nlohmann::ordered_json;

}  // namespace th
