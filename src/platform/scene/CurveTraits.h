#pragma once

#include "platform/serial/JsonTraits.h"
#include "platform/tween/AnimationCurve.h"

namespace th {

// A key: {"time": 0, "value": 0, "inTangent": 0, "outTangent": 0}; left-out members keep their
// values. A tangent may be "Infinity" or "-Infinity" (a held, stepped key), which JSON numbers cannot.
template <>
struct JsonTraits<Keyframe> {
    static void Write(Json& out, const Keyframe& value, JsonContext& context);
    static bool Read(const Json& in, Keyframe& value, JsonContext& context);
};

// A curve inline: {"keys": [<key>, ...]} (keys are put in time order).
template <>
struct JsonTraits<AnimationCurve> {
    static void Write(Json& out, const AnimationCurve& value, JsonContext& context);
    static bool Read(const Json& in, AnimationCurve& value, JsonContext& context);
};

}  // namespace th
