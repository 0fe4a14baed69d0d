/*
 * Converts a Rect to and from a JSON object of four floats. Reading edits a copy and stores it at
 * the end, so a failed read leaves the caller's rect as it was.
 */
#include "platform/scene/RectTraits.h"

#include <string>

namespace th {

void JsonTraits<Rect>::Write(Json& out, const Rect& value, JsonContext& context) {
    out = Json::object();
    JsonTraits<float>::Write(out["x"], value.x, context);
    JsonTraits<float>::Write(out["y"], value.y, context);
    JsonTraits<float>::Write(out["width"], value.width, context);
    JsonTraits<float>::Write(out["height"], value.height, context);
}

bool JsonTraits<Rect>::Read(const Json& in, Rect& value, JsonContext& context) {
    if (!in.is_object()) return context.Fail(std::string("expected object, got ") + in.type_name());
    // Starts from the current rect so members the JSON leaves out survive: {"width": 0.5} read
    // over 0, 0, 1, 1 gives 0, 0, 0.5, 1.
    Rect read = value;
    for (const auto& member : in.items()) {
        const std::string& name = member.key();
        JsonContext::Scope scope(context, name);
        float* slot = name == "x"        ? &read.x
                      : name == "y"      ? &read.y
                      : name == "width"  ? &read.width
                      : name == "height" ? &read.height
                                         : nullptr;
        // No slot means the name is none of the four; the context decides whether that fails or is
        // skipped.
        if (!slot) {
            if (context.rejectUnknownFields) return context.Fail("unknown field");
            continue;
        }
        if (!JsonTraits<float>::Read(member.value(), *slot, context)) return false;
    }
    value = read;
    return true;
}

}  // namespace th
