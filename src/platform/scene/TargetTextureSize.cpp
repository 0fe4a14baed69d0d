/*
 * Converts a texture size to and from JSON, with null standing for no texture in both directions.
 * Reading fills a local copy and assigns it only after both sides and the extra members have
 * passed, so a failed read leaves the caller's value as it was.
 */
#include "platform/scene/TargetTextureSize.h"

#include <cstdint>
#include <string>
#include <utility>

namespace th {

void JsonTraits<TargetTextureSize>::Write(Json& out, const TargetTextureSize& value, JsonContext& context) {
    // One side at zero or below is enough for null: 640 by 0 is written as null and comes back as
    // 0 by 0.
    if (value.none()) {
        out = nullptr;
        return;
    }
    out = Json::object();
    JsonTraits<int>::Write(out["width"], value.width, context);
    JsonTraits<int>::Write(out["height"], value.height, context);
}

bool JsonTraits<TargetTextureSize>::Read(const Json& in, TargetTextureSize& value, JsonContext& context) {
    if (in.is_null()) {
        value = {};
        return true;
    }
    if (!in.is_object())
        return context.Fail(std::string("expected {\"width\", \"height\"} in pixels or null, got ") +
                            in.type_name());
    TargetTextureSize read;
    const std::pair<const char*, int*> sides[] = {{"width", &read.width}, {"height", &read.height}};
    for (const auto& [side, slot] : sides) {
        JsonContext::Scope scope(context, side);
        auto it = in.find(side);
        if (it == in.end())
            return context.Fail("missing: a target texture needs both its width and its height");
        std::int64_t pixels = 0;
        if (!detail::ReadSigned(*it, 1, TargetTextureSize::kMaxPixels, pixels, context)) return false;
        *slot = static_cast<int>(pixels);
    }
    // Extra members are refused only when the context asks for it; otherwise they are skipped.
    for (const auto& member : in.items()) {
        if (member.key() == "width" || member.key() == "height") continue;
        JsonContext::Scope scope(context, member.key());
        if (context.rejectUnknownFields) return context.Fail("unknown field");
    }
    value = read;
    return true;
}

}  // namespace th
