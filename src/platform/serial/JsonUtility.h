#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/serial/FieldTable.h"
#include "platform/serial/Json.h"
#include "platform/serial/JsonContext.h"
#include "platform/serial/JsonResult.h"
#include "platform/serial/JsonStatus.h"
#include "platform/serial/JsonTraits.h"
#include "platform/serial/Reflect.h"

namespace th {

// The engine's JSON serializer of plain records (types with TH_FIELDS / TH_REFLECT).
//
// Writing: one object of the record's fields by name, base fields first, in declaration order; compact
// (no spaces or newlines) unless pretty. Reading: keys without a field are ignored, missing keys keep
// the record's values, and a value of the wrong type fails with the field's path. Nothing here throws.
class JsonUtility {
public:
    template <Reflected T>
    static std::string ToJson(const T& record, bool pretty = false) {
        return Dump(ToJsonValue(record), pretty);
    }

    // A default-constructed T with the text's fields read into it.
    template <Reflected T>
    static JsonResult<T> FromJson(std::string_view text) {
        static_assert(std::is_default_constructible_v<T>, "FromJson needs a default-constructible record");
        JsonResult<T> result;
        JsonResult<Json> parsed = Parse(text);
        if (!parsed) {
            result.error = std::move(parsed.error);
            return result;
        }
        T record{};
        JsonContext context;
        if (!JsonTraits<T>::Read(*parsed, record, context)) {
            result.error = context.error();
            return result;
        }
        result.value.emplace(std::move(record));
        return result;
    }

    // Reads the text's fields into an existing record. On any error the record is left unchanged (the
    // text is read into a copy first).
    template <Reflected T>
    static JsonStatus FromJsonOverwrite(std::string_view text, T& record) {
        JsonResult<Json> parsed = Parse(text);
        if (!parsed) return JsonStatus{std::move(parsed.error)};
        return FromJsonValue(*parsed, record);
    }

    // Lower level, for files that embed records (a table's {"cfgData":[...]}, scene files): any
    // serializable value to or from a JSON value.
    template <JsonSerializable T>
    static Json ToJsonValue(const T& value) {
        Json out;
        JsonContext context;
        JsonTraits<T>::Write(out, value, context);
        return out;
    }

    // Reads into an existing value; unchanged on error (read into a copy first).
    template <JsonSerializable T>
    static JsonStatus FromJsonValue(const Json& json, T& value) {
        static_assert(std::is_copy_constructible_v<T>,
                      "reading into a copy needs a copyable value; use "
                      "JsonTraits<T>::Read with a JsonContext instead");
        T copy(value);
        JsonContext context;
        if (!JsonTraits<T>::Read(json, copy, context)) return JsonStatus{context.error()};
        value = std::move(copy);
        return JsonStatus{};
    }

    // Parses JSON text; malformed text gives the parser's message with its position.
    static JsonResult<Json> Parse(std::string_view text);
    // Compact, or indented by four spaces; numbers in their shortest round-trip text (JsonWriter).
    static std::string Dump(const Json& json, bool pretty = false);
};

}  // namespace th
