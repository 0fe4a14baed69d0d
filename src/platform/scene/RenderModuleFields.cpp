/*
 * Converts the number ranges, colour ranges and gradients of particle settings to and from JSON.
 * The readers tell a single value from a range by the shape of the JSON, and the writers choose
 * the short form when there is no range to keep. Each reader gathers its result in local values
 * and stores it only after everything has parsed, so a failed read leaves the setting untouched.
 */
#include "platform/scene/RenderModuleFields.h"

#include <string>
#include <utility>
#include <vector>

namespace th {

namespace {

bool ExpectObject(const Json& in, JsonContext& context) {
    if (in.is_object()) return true;
    return context.Fail(std::string("expected object, got ") + in.type_name());
}

}  // namespace

void JsonTraits<MinMaxFloat>::Write(Json& out, const MinMaxFloat& value, JsonContext& context) {
    if (!value.isRange()) {
        JsonTraits<float>::Write(out, value.constant(), context);
        return;
    }
    out = Json::object();
    JsonTraits<float>::Write(out["constantMin"], value.constantMin, context);
    JsonTraits<float>::Write(out["constantMax"], value.constantMax, context);
}

bool JsonTraits<MinMaxFloat>::Read(const Json& in, MinMaxFloat& value, JsonContext& context) {
    // A bare number replaces the whole value, so an earlier range is not merged with it.
    if (in.is_number()) {
        float constant = 0.0f;
        if (!JsonTraits<float>::Read(in, constant, context)) return false;
        value = MinMaxFloat(constant);
        return true;
    }
    if (!in.is_object()) return context.Fail(std::string("expected number or object, got ") + in.type_name());
    // Starting from the current value lets one end be changed alone: {"constantMax": 3} read over
    // the range 1 to 2 gives 1 to 3.
    MinMaxFloat read = value;
    for (const auto& member : in.items()) {
        JsonContext::Scope scope(context, member.key());
        bool ok = true;
        if (member.key() == "constantMin") {
            ok = JsonTraits<float>::Read(member.value(), read.constantMin, context);
        } else if (member.key() == "constantMax") {
            ok = JsonTraits<float>::Read(member.value(), read.constantMax, context);
        } else if (context.rejectUnknownFields) {
            ok = context.Fail("unknown field");
        }
        // An unknown member that the context tolerates leaves ok true and is skipped; the first
        // real failure ends the read before value is assigned.
        if (!ok) return false;
    }
    value = read;
    return true;
}

// Alpha counts in the comparison too, so two ends that differ only in transparency are written as
// a range.
void JsonTraits<MinMaxColor>::Write(Json& out, const MinMaxColor& value, JsonContext& context) {
    const Color& a = value.colorMin;
    const Color& b = value.colorMax;
    // Exact parts: nearly equal ends are still a range and must come back as one.
    if (a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a) {
        JsonTraits<Color>::Write(out, value.colorMax, context);
        return;
    }
    out = Json::object();
    JsonTraits<Color>::Write(out["colorMin"], value.colorMin, context);
    JsonTraits<Color>::Write(out["colorMax"], value.colorMax, context);
}

bool JsonTraits<MinMaxColor>::Read(const Json& in, MinMaxColor& value, JsonContext& context) {
    if (!ExpectObject(in, context)) return false;
    // Either range key is enough to select the range form. {"colorMax": ...} alone changes that
    // end and keeps colorMin, while an object with neither key, such as {"r": 1}, is read as one
    // colour.
    if (!in.contains("colorMin") && !in.contains("colorMax")) {
        // One colour: the parts it leaves out come from the colour the range ends on.
        Color color = value.colorMax;
        if (!JsonTraits<Color>::Read(in, color, context)) return false;
        value = MinMaxColor(color);
        return true;
    }
    // Unlike the other readers here, the range form rejects unknown members even when the context
    // tolerates them.
    MinMaxColor read = value;
    for (const auto& member : in.items()) {
        JsonContext::Scope scope(context, member.key());
        bool ok = true;
        if (member.key() == "colorMin") {
            ok = JsonTraits<Color>::Read(member.value(), read.colorMin, context);
        } else if (member.key() == "colorMax") {
            ok = JsonTraits<Color>::Read(member.value(), read.colorMax, context);
        } else {
            // A colour part beside a range is a mix-up, not a setting to skip.
            ok = context.Fail("unknown field");
        }
        if (!ok) return false;
    }
    value = read;
    return true;
}

void JsonTraits<Gradient>::Write(Json& out, const Gradient& value, JsonContext& context) {
    out = Json::object();
    {
        // The inner block ends this scope before the one for "alphaKeys" opens; otherwise the
        // second name would be nested under the first.
        JsonContext::Scope scope(context, "colorKeys");
        JsonTraits<std::vector<GradientColorKey>>::Write(out["colorKeys"], value.colorKeys(), context);
    }
    JsonContext::Scope scope(context, "alphaKeys");
    JsonTraits<std::vector<GradientAlphaKey>>::Write(out["alphaKeys"], value.alphaKeys(), context);
}

bool JsonTraits<Gradient>::Read(const Json& in, Gradient& value, JsonContext& context) {
    if (!ExpectObject(in, context)) return false;
    // Copies of both lists, so that a list the JSON leaves out goes back into SetKeys unchanged.
    std::vector<GradientColorKey> colorKeys = value.colorKeys();
    std::vector<GradientAlphaKey> alphaKeys = value.alphaKeys();
    for (const auto& member : in.items()) {
        JsonContext::Scope scope(context, member.key());
        bool ok = true;
        if (member.key() == "colorKeys") {
            ok = JsonTraits<std::vector<GradientColorKey>>::Read(member.value(), colorKeys, context);
        } else if (member.key() == "alphaKeys") {
            ok = JsonTraits<std::vector<GradientAlphaKey>>::Read(member.value(), alphaKeys, context);
        } else if (context.rejectUnknownFields) {
            ok = context.Fail("unknown field");
        }
        if (!ok) return false;
    }
    // Both lists are handed over together, and only once both have been read, so the gradient
    // never mixes new colour keys with alpha keys that failed to parse.
    value.SetKeys(std::move(colorKeys), std::move(alphaKeys));
    return true;
}

}  // namespace th
