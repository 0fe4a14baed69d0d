#pragma once

#include "platform/math/Rect.h"
#include "platform/serial/JsonTraits.h"

namespace th {

// {"x", "y", "width", "height"}; left-out members keep their values (a camera's viewport rect).
template <>
struct JsonTraits<Rect> {
    static void Write(Json& out, const Rect& value, JsonContext& context);
    static bool Read(const Json& in, Rect& value, JsonContext& context);
};

}  // namespace th
