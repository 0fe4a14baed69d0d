#pragma once

#include <string>

#include "platform/serial/Json.h"

namespace th {

// A parsed prefab file: {"root": {...}} and the name messages give it.
struct PrefabDocument {
    Json json;
    std::string file;
};

}  // namespace th
