/*
 * Reads a layer set from a number or from a list of names and indices, and writes it back as a
 * number.
 */
#include "platform/scene/LayerMaskBits.h"

#include <string>

#include "platform/core/LayerMask.h"

namespace th {

void JsonTraits<LayerMaskBits>::Write(Json& out, const LayerMaskBits& value, JsonContext& context) {
    JsonTraits<uint32_t>::Write(out, value.bits, context);
}

bool JsonTraits<LayerMaskBits>::Read(const Json& in, LayerMaskBits& value, JsonContext& context) {
    if (in.is_number()) return JsonTraits<uint32_t>::Read(in, value.bits, context);
    if (!in.is_array()) {
        return context.Fail(std::string("expected a number or a list of layers, got ") + in.type_name());
    }
    // Gathered in a local, so a list that fails halfway leaves value unchanged. An empty list
    // gives 0, no layers.
    uint32_t bits = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        JsonContext::Scope scope(context, i);
        const Json& item = in[i];
        int layer = -1;
        if (item.is_string()) {
            layer = LayerMask::NameToLayer(item.get_ref<const std::string&>());
            if (layer < 0) return context.Fail("unknown layer '" + item.get<std::string>() + "'");
        } else {
            std::int64_t number = 0;
            // The range 0 to 31 keeps the shift below within 32 bits.
            if (!detail::ReadSigned(item, 0, 31, number, context)) return false;
            layer = static_cast<int>(number);
        }
        // Layers 0 and 5 give 1 | 32 = 33; repeats change nothing.
        bits |= 1u << layer;
    }
    value.bits = bits;
    return true;
}

}  // namespace th
