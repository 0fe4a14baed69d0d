#pragma once

#include <cstdint>
#include <string>

namespace th {

// What the mask overlay points at and what a tap on its hole does.
struct MaskParam {
    int32_t pType = 0;   // 1 a guide binding (screen button), 2 a scene object by name
    std::string pParam;  // binding key or object name
    int32_t dType = 0;   // 1 clicks the binding's button, 3 taps the piece
    std::string dParam;  // binding key or piece name
};

}  // namespace th
