/*
 * Converts animation curves and their keyframes to and from JSON. A curve is an object with a
 * "keys" array, and each key an object with a time, a value and two tangents, which may be
 * infinite. Both readers work on a copy of the current value and store it only after everything
 * was read, so a failed read leaves the target as it was.
 */
#include "platform/scene/CurveTraits.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace th {

namespace {

void WriteTangent(Json& out, float tangent, JsonContext& context) {
    // JSON has no number for infinity, so an infinite tangent is written as a string that
    // ReadTangent turns back.
    if (std::isinf(tangent)) {
        out = tangent > 0 ? "Infinity" : "-Infinity";
    } else {
        JsonTraits<float>::Write(out, tangent, context);
    }
}

bool ReadTangent(const Json& in, float& tangent, JsonContext& context) {
    if (in.is_string()) {
        const auto& text = in.get_ref<const std::string&>();
        // The match is exact, including case: "infinity" or a quoted "1.5" fails with the message
        // below.
        if (text == "Infinity" || text == "-Infinity") {
            // "-Infinity" starts with '-', giving -1 times infinity; the other spelling gives the
            // positive one.
            tangent = (text[0] == '-' ? -1.0f : 1.0f) * std::numeric_limits<float>::infinity();
            return true;
        }
        return context.Fail("expected number, \"Infinity\" or \"-Infinity\", got '" + text + "'");
    }
    return JsonTraits<float>::Read(in, tangent, context);
}

}  // namespace

void JsonTraits<Keyframe>::Write(Json& out, const Keyframe& value, JsonContext& context) {
    out = Json::object();
    JsonTraits<float>::Write(out["time"], value.time, context);
    JsonTraits<float>::Write(out["value"], value.value, context);
    WriteTangent(out["inTangent"], value.inTangent, context);
    WriteTangent(out["outTangent"], value.outTangent, context);
}

bool JsonTraits<Keyframe>::Read(const Json& in, Keyframe& value, JsonContext& context) {
    if (!in.is_object()) return context.Fail(std::string("expected object, got ") + in.type_name());
    // Starting from the present key lets a file leave out members: {"time": 2} changes the time
    // and keeps the value and tangents.
    Keyframe read = value;
    for (const auto& member : in.items()) {
        const std::string& name = member.key();
        // Puts the member's name in the path of an error raised while it is read.
        JsonContext::Scope scope(context, name);
        bool ok = true;
        if (name == "time") {
            ok = JsonTraits<float>::Read(member.value(), read.time, context);
        } else if (name == "value") {
            ok = JsonTraits<float>::Read(member.value(), read.value, context);
        } else if (name == "inTangent") {
            ok = ReadTangent(member.value(), read.inTangent, context);
        } else if (name == "outTangent") {
            ok = ReadTangent(member.value(), read.outTangent, context);
        } else if (context.rejectUnknownFields) {
            ok = context.Fail("unknown field");
        }
        if (!ok) return false;
    }
    value = read;
    return true;
}

void JsonTraits<AnimationCurve>::Write(Json& out, const AnimationCurve& value, JsonContext& context) {
    out = Json::object();
    JsonContext::Scope scope(context, "keys");
    JsonTraits<std::vector<Keyframe>>::Write(out["keys"], value.keys(), context);
}

bool JsonTraits<AnimationCurve>::Read(const Json& in, AnimationCurve& value, JsonContext& context) {
    if (!in.is_object()) return context.Fail(std::string("expected object, got ") + in.type_name());
    // An object without "keys" therefore hands the curve its own keys back.
    std::vector<Keyframe> keys = value.keys();
    for (const auto& member : in.items()) {
        JsonContext::Scope scope(context, member.key());
        if (member.key() == "keys") {
            if (!JsonTraits<std::vector<Keyframe>>::Read(member.value(), keys, context)) return false;
        } else if (context.rejectUnknownFields) {
            return context.Fail("unknown field");
        }
    }
    // Reached only when no member failed, so the curve never receives a partly read list.
    value.SetKeys(std::move(keys));
    return true;
}

}  // namespace th
