#pragma once

#include <cstdint>

#include "platform/serial/JsonTraits.h"

namespace th {

// A set of layers (a camera's culling mask): in files a number (the bits) or a list of layer names
// and numbers, ["Room", "Funiture", 5]. Written as the number.
struct LayerMaskBits {
    uint32_t bits = 0xFFFFFFFFu;
};

template <>
struct JsonTraits<LayerMaskBits> {
    static void Write(Json& out, const LayerMaskBits& value, JsonContext& context);
    static bool Read(const Json& in, LayerMaskBits& value, JsonContext& context);
};

}  // namespace th
