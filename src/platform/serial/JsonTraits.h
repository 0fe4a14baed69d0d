#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "platform/serial/Json.h"
#include "platform/serial/JsonContext.h"

namespace th {

// How one C++ type is written to and read from a JSON value: the extension point for field types.
// A later layer adds its own type (an object reference, an asset key) without touching this library:
//
//     template <>
//     struct th::JsonTraits<AssetKey> {
//         static void Write(Json& out, const AssetKey& value, JsonContext& context);
//         static bool Read(const Json& in, AssetKey& value, JsonContext& context);
//     };
//
// Write replaces `out` (a null slot) with the value. Read either sets `value` and returns true, or
// returns context.Fail("expected ..., got ...") (the context adds the field path); it never throws.
// Reflected records (TH_FIELDS) get their traits from FieldTable.h; an explicit specialization for a
// reflected record overrides them.
template <class T>
struct JsonTraits;

template <class T>
concept JsonSerializable = requires(Json& out, const Json& in, T& value, const T& constValue,
                                    JsonContext& context) {
    JsonTraits<T>::Write(out, constValue, context);
    { JsonTraits<T>::Read(in, value, context) } -> std::same_as<bool>;
};

namespace detail {

// A JSON number holding the float's shortest round-trip text: 0.1f becomes 0.1, not 0.10000000149011612.
Json FloatValue(float value);
// Shortest round-trip text of a double, for messages.
std::string NumberText(double value);
// Integral JSON numbers (also 3.0) within [min, max]; anything else fails with a message.
bool ReadSigned(const Json& in, std::int64_t min, std::int64_t max, std::int64_t& out, JsonContext& context);
bool ReadUnsigned(const Json& in, std::uint64_t max, std::uint64_t& out, JsonContext& context);

}  // namespace detail

template <>
struct JsonTraits<bool> {
    static void Write(Json& out, const bool& value, JsonContext& context);
    static bool Read(const Json& in, bool& value, JsonContext& context);
};

// Every integer type but bool, as a JSON integer. Reading checks the type's range.
template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct JsonTraits<T> {
    static void Write(Json& out, const T& value, JsonContext&) {
        if constexpr (std::is_signed_v<T>) {
            out = static_cast<std::int64_t>(value);
        } else {
            out = static_cast<std::uint64_t>(value);
        }
    }
    static bool Read(const Json& in, T& value, JsonContext& context) {
        if constexpr (std::is_signed_v<T>) {
            std::int64_t number = 0;
            if (!detail::ReadSigned(in, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), number,
                                    context)) {
                return false;
            }
            value = static_cast<T>(number);
        } else {
            std::uint64_t number = 0;
            if (!detail::ReadUnsigned(in, std::numeric_limits<T>::max(), number, context)) return false;
            value = static_cast<T>(number);
        }
        return true;
    }
};

// Enums as the number of their value.
template <class T>
requires std::is_enum_v<T>
struct JsonTraits<T> {
    using Number = std::underlying_type_t<T>;
    static void Write(Json& out, const T& value, JsonContext& context) {
        JsonTraits<Number>::Write(out, static_cast<Number>(value), context);
    }
    static bool Read(const Json& in, T& value, JsonContext& context) {
        Number number{};
        if (!JsonTraits<Number>::Read(in, number, context)) return false;
        value = static_cast<T>(number);
        return true;
    }
};

// Floats are written with their shortest round-trip text, integral values as 1.0 so they stay floats.
// NaN and infinity have no JSON form: they are written as 0 with a warning naming the field. Reading
// accepts any JSON number within the float range.
template <>
struct JsonTraits<float> {
    static void Write(Json& out, const float& value, JsonContext& context);
    static bool Read(const Json& in, float& value, JsonContext& context);
};

template <>
struct JsonTraits<double> {
    static void Write(Json& out, const double& value, JsonContext& context);
    static bool Read(const Json& in, double& value, JsonContext& context);
};

template <>
struct JsonTraits<std::string> {
    static void Write(Json& out, const std::string& value, JsonContext& context);
    static bool Read(const Json& in, std::string& value, JsonContext& context);
};

// Math types are objects of named floats: {"x","y"[,"z"[,"w"]]}, colours {"r","g","b","a"}. Reading
// keeps the components the object leaves out and ignores other keys, like a record.
template <>
struct JsonTraits<Vector2> {
    static void Write(Json& out, const Vector2& value, JsonContext& context);
    static bool Read(const Json& in, Vector2& value, JsonContext& context);
};

template <>
struct JsonTraits<Vector3> {
    static void Write(Json& out, const Vector3& value, JsonContext& context);
    static bool Read(const Json& in, Vector3& value, JsonContext& context);
};

template <>
struct JsonTraits<Vector4> {
    static void Write(Json& out, const Vector4& value, JsonContext& context);
    static bool Read(const Json& in, Vector4& value, JsonContext& context);
};

template <>
struct JsonTraits<Quaternion> {
    static void Write(Json& out, const Quaternion& value, JsonContext& context);
    static bool Read(const Json& in, Quaternion& value, JsonContext& context);
};

template <>
struct JsonTraits<Color> {
    static void Write(Json& out, const Color& value, JsonContext& context);
    static bool Read(const Json& in, Color& value, JsonContext& context);
};

// Lists as JSON arrays. Reading replaces the whole list (elements start from their defaults) and leaves
// the list as it was when an element fails.
template <JsonSerializable T, class Allocator>
struct JsonTraits<std::vector<T, Allocator>> {
    static void Write(Json& out, const std::vector<T, Allocator>& list, JsonContext& context) {
        out = Json::array();
        auto& items = out.get_ref<Json::array_t&>();
        items.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            JsonContext::Scope scope(context, i);
            items.emplace_back();
            const T& item = list[i];
            JsonTraits<T>::Write(items.back(), item, context);
        }
    }
    static bool Read(const Json& in, std::vector<T, Allocator>& list, JsonContext& context) {
        if (!in.is_array()) return context.Fail(std::string("expected array, got ") + in.type_name());
        if (context.TooDeep()) return context.Fail("nested too deeply");
        const auto& items = in.get_ref<const Json::array_t&>();
        std::vector<T, Allocator> read;
        read.reserve(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            JsonContext::Scope scope(context, i);
            T item{};
            if (!JsonTraits<T>::Read(items[i], item, context)) return false;
            read.push_back(std::move(item));
        }
        list = std::move(read);
        return true;
    }
};

}  // namespace th
