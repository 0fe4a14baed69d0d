#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/serial/JsonUtility.h"

namespace th {

// Records to and from JSON text through the engine's serializer, for messages that carry a record.
class Serialization {
public:
    template <Reflected T>
    static std::string SerializeToJson(const T& value) {
        return JsonUtility::ToJson(value);
    }
    // Nothing when the text is not such a record.
    template <Reflected T>
    static std::optional<T> DeserializeFromJson(std::string_view text) {
        JsonResult<T> result = JsonUtility::FromJson<T>(text);
        if (!result) return std::nullopt;
        return std::move(*result.value);
    }
};

}  // namespace th
