/*
 * Converts booleans, numbers, strings and the small math types between C++ and JSON values,
 * checking kind and range on the way in. Integer traits widen to 64 bits and leave it to
 * ReadSigned and ReadUnsigned to apply the narrower type's limits. The math types go through
 * WriteFloats and ReadFloats, which push the component's name on the context path and hand the
 * component to the float trait, so its range check and non-finite handling apply to them too.
 * Failures are recorded in the shared context, while the return value only tells the caller to
 * stop.
 */
#include "platform/serial/JsonTraits.h"
#include "platform/core/Portable.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <system_error>

namespace th {

namespace detail {

Json FloatValue(float value) {
    // The JSON value is a double; pick the double nearest the float's shortest text, whose own
    // shortest text is that same text (true for every finite float). Two floats (+-0x1.5c87fap-84)
    // do not come back from that double: they keep the exact widening and its longer text.
    char buffer[32];
    auto [end, error] = ToChars(buffer, buffer + sizeof(buffer), value);
    double wide = static_cast<double>(value);
    if (error == std::errc()) {
        double parsed = 0.0;
        auto read = FromChars(buffer, end, parsed);
        // The text is used only if it narrows back to the same float; otherwise the exact widening
        // set above stays in place.
        if (read.ec == std::errc() && static_cast<float>(parsed) == value) wide = parsed;
    }
    return Json(wide);
}

// The longest shortest-form double takes 24 characters, so 32 are enough.
std::string NumberText(double value) {
    char buffer[32];
    auto [end, error] = ToChars(buffer, buffer + sizeof(buffer), value);
    if (error != std::errc()) return "?";
    return std::string(buffer, end);
}

namespace {

std::string RangeMessage(std::string_view number, std::string_view min, std::string_view max) {
    std::string text = "integer ";
    text += number;
    text += " out of range [";
    text += min;
    text += ", ";
    text += max;
    text += "]";
    return text;
}

// A float is reported by its value, since its type name is just "number": 2.5 gives "expected
// integer, got 2.5".
bool NotAnInteger(const Json& in, JsonContext& context) {
    if (in.is_number_float()) return context.Fail("expected integer, got " + NumberText(in.get<double>()));
    return context.Fail(std::string("expected integer, got ") + in.type_name());
}

// An integral float within int64 / uint64, as that integer.
bool IntegralFloat(double value) {
    // Infinity equals its own truncation, so the finite test is what rejects it. Magnitude is not
    // tested here; the callers compare against the 64-bit limits before they cast.
    return std::isfinite(value) && value == std::trunc(value);
}

}  // namespace

bool ReadSigned(const Json& in, std::int64_t min, std::int64_t max, std::int64_t& out, JsonContext& context) {
    auto outOfRange = [&](std::string_view number) {
        return context.Fail(RangeMessage(number, std::to_string(min), std::to_string(max)));
    };
    // Must come before the is_number_integer test, which is also true for unsigned values: 2^63
    // read as int64 there would turn negative and could pass as a small number.
    if (in.is_number_unsigned()) {
        auto number = in.get<std::uint64_t>();
        // The limit is compared as unsigned first, so the cast in the second test only sees
        // numbers that fit int64. For an 8-bit type, 200 exceeds 127 and fails with "integer 200
        // out of range [-128, 127]".
        if (number > static_cast<std::uint64_t>(max) || static_cast<std::int64_t>(number) < min)
            return outOfRange(std::to_string(number));
        out = static_cast<std::int64_t>(number);
        return true;
    }
    if (in.is_number_integer()) {
        auto number = in.get<std::int64_t>();
        if (number < min || number > max) return outOfRange(std::to_string(number));
        out = number;
        return true;
    }
    if (in.is_number_float() && IntegralFloat(in.get<double>())) {
        double number = in.get<double>();
        // -2^63 <= number < 2^63 fits int64 exactly; compare as doubles before converting.
        if (number < -9223372036854775808.0 || number >= 9223372036854775808.0) {
            return outOfRange(NumberText(number));
        }
        // The double now fits int64, so the cast is defined; the type's own limits are applied to
        // the result. 200.0 passes the test above but still fails for an 8-bit type.
        auto whole = static_cast<std::int64_t>(number);
        if (whole < min || whole > max) return outOfRange(NumberText(number));
        out = whole;
        return true;
    }
    return NotAnInteger(in, context);
}

bool ReadUnsigned(const Json& in, std::uint64_t max, std::uint64_t& out, JsonContext& context) {
    auto outOfRange = [&](std::string_view number) {
        return context.Fail(RangeMessage(number, "0", std::to_string(max)));
    };
    if (in.is_number_unsigned()) {
        auto number = in.get<std::uint64_t>();
        if (number > max) return outOfRange(std::to_string(number));
        out = number;
        return true;
    }
    // The parser stores non-negative integers as unsigned, so a parsed number that gets here is
    // negative: -1 for an 8-bit type fails with "integer -1 out of range [0, 255]".
    if (in.is_number_integer()) return outOfRange(std::to_string(in.get<std::int64_t>()));
    if (in.is_number_float() && IntegralFloat(in.get<double>())) {
        double number = in.get<double>();
        // The upper bound is 2^64, which a double holds exactly, whereas 2^64 - 1 would round up
        // to it; hence >= rather than >. Casting a double outside this range would be undefined.
        // -0.0 is not below 0.0 and reads as 0.
        if (number < 0.0 || number >= 18446744073709551616.0) return outOfRange(NumberText(number));
        auto whole = static_cast<std::uint64_t>(number);
        if (whole > max) return outOfRange(NumberText(number));
        out = whole;
        return true;
    }
    return NotAnInteger(in, context);
}

}  // namespace detail

namespace {

// Accepts all three number kinds that the JSON library keeps apart, so 1 and 1.0 read alike.
// Integers beyond 2^53 may be rounded to the nearest double.
bool ReadNumber(const Json& in, double& out, JsonContext& context) {
    if (in.is_number_float()) {
        out = in.get<double>();
    } else if (in.is_number_unsigned()) {
        out = static_cast<double>(in.get<std::uint64_t>());
    } else if (in.is_number_integer()) {
        out = static_cast<double>(in.get<std::int64_t>());
    } else {
        return context.Fail(std::string("expected number, got ") + in.type_name());
    }
    if (!std::isfinite(out)) return context.Fail("expected number, got " + detail::NumberText(out));
    return true;
}

// Writing has no failure result, so a bad number becomes a logged and counted warning. The context
// must still hold the field's segment for the warning to name it. The replacement is 0.0 rather
// than 0, which keeps the slot a float.
void WriteNonFinite(Json& out, double value, JsonContext& context) {
    context.Warn(detail::NumberText(value) + " is not a JSON number; written as 0");
    out = 0.0;
}

// Binds a member name to the component that receives it. The pointer is used only during the
// ReadFloats call, and the name must outlast the path segment made from it; the callers pass
// literals.
struct FloatSlot {
    std::string_view name;
    float* value;
};

struct ConstFloatSlot {
    std::string_view name;
    float value;
};

void WriteFloats(Json& out, std::initializer_list<ConstFloatSlot> slots, JsonContext& context) {
    out = Json::object();
    auto& members = out.get_ref<Json::object_t&>();
    for (const ConstFloatSlot& slot : slots) {
        JsonContext::Scope scope(context, slot.name);
        // Appends straight to the ordered member list without a search for an existing key, so the
        // names in one call must be distinct. The list order becomes the order in the output.
        members.emplace_back(std::string(slot.name), Json());
        JsonTraits<float>::Write(members.back().second, slot.value, context);
    }
}

// Reads into copies first so a bad component leaves the whole value as it was.
bool ReadFloats(const Json& in, std::initializer_list<FloatSlot> slots, JsonContext& context) {
    if (!in.is_object()) return context.Fail(std::string("expected object, got ") + in.type_name());
    // Room for four components, the most that a caller here passes; a type with more needs a
    // larger array.
    float read[4] = {};
    std::size_t i = 0;
    for (const FloatSlot& slot : slots) {
        // Starting from the current value is what preserves absent components: (1, 2, 3) read from
        // {"y": 5} becomes (1, 5, 3).
        read[i] = *slot.value;
        auto found = in.find(slot.name);
        if (found != in.end()) {
            JsonContext::Scope scope(context, slot.name);
            if (!JsonTraits<float>::Read(*found, read[i], context)) return false;
        }
        ++i;
    }
    // Reached only once all present components have been read, so the target is never half
    // updated.
    i = 0;
    for (const FloatSlot& slot : slots)
        *slot.value = read[i++];
    return true;
}

}  // namespace

void JsonTraits<bool>::Write(Json& out, const bool& value, JsonContext&) {
    out = value;
}

bool JsonTraits<bool>::Read(const Json& in, bool& value, JsonContext& context) {
    // There is no conversion from numbers or strings: 0, 1 and "true" are all rejected.
    if (!in.is_boolean()) return context.Fail(std::string("expected boolean, got ") + in.type_name());
    value = in.get<bool>();
    return true;
}

void JsonTraits<float>::Write(Json& out, const float& value, JsonContext& context) {
    if (!std::isfinite(value)) return WriteNonFinite(out, value, context);
    out = detail::FloatValue(value);
}

bool JsonTraits<float>::Read(const Json& in, float& value, JsonContext& context) {
    double number = 0.0;
    if (!ReadNumber(in, number, context)) return false;
    // Tested before the cast, because converting a double beyond the float range is undefined.
    // 1e39 fails here, while a tiny value such as 1e-60 passes and becomes 0.
    if (std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
        return context.Fail("number " + detail::NumberText(number) + " out of range for float");
    }
    value = static_cast<float>(number);
    return true;
}

void JsonTraits<double>::Write(Json& out, const double& value, JsonContext& context) {
    if (!std::isfinite(value)) return WriteNonFinite(out, value, context);
    // Stored as it is; the detour through shortest text in FloatValue is needed only where a float
    // is widened.
    out = value;
}

bool JsonTraits<double>::Read(const Json& in, double& value, JsonContext& context) {
    return ReadNumber(in, value, context);
}

void JsonTraits<std::string>::Write(Json& out, const std::string& value, JsonContext&) {
    out = value;
}

bool JsonTraits<std::string>::Read(const Json& in, std::string& value, JsonContext& context) {
    if (!in.is_string()) return context.Fail(std::string("expected string, got ") + in.type_name());
    value = in.get_ref<const std::string&>();
    return true;
}

void JsonTraits<Vector2>::Write(Json& out, const Vector2& value, JsonContext& context) {
    WriteFloats(out, {{"x", value.x}, {"y", value.y}}, context);
}

bool JsonTraits<Vector2>::Read(const Json& in, Vector2& value, JsonContext& context) {
    return ReadFloats(in, {{"x", &value.x}, {"y", &value.y}}, context);
}

void JsonTraits<Vector3>::Write(Json& out, const Vector3& value, JsonContext& context) {
    WriteFloats(out, {{"x", value.x}, {"y", value.y}, {"z", value.z}}, context);
}

bool JsonTraits<Vector3>::Read(const Json& in, Vector3& value, JsonContext& context) {
    return ReadFloats(in, {{"x", &value.x}, {"y", &value.y}, {"z", &value.z}}, context);
}

void JsonTraits<Vector4>::Write(Json& out, const Vector4& value, JsonContext& context) {
    WriteFloats(out, {{"x", value.x}, {"y", value.y}, {"z", value.z}, {"w", value.w}}, context);
}

bool JsonTraits<Vector4>::Read(const Json& in, Vector4& value, JsonContext& context) {
    return ReadFloats(in, {{"x", &value.x}, {"y", &value.y}, {"z", &value.z}, {"w", &value.w}}, context);
}

void JsonTraits<Quaternion>::Write(Json& out, const Quaternion& value, JsonContext& context) {
    WriteFloats(out, {{"x", value.x}, {"y", value.y}, {"z", value.z}, {"w", value.w}}, context);
}

// Components are taken as given, with no normalisation, so a partial object can leave a quaternion
// that is not of unit length.
bool JsonTraits<Quaternion>::Read(const Json& in, Quaternion& value, JsonContext& context) {
    return ReadFloats(in, {{"x", &value.x}, {"y", &value.y}, {"z", &value.z}, {"w", &value.w}}, context);
}

void JsonTraits<Color>::Write(Json& out, const Color& value, JsonContext& context) {
    WriteFloats(out, {{"r", value.r}, {"g", value.g}, {"b", value.b}, {"a", value.a}}, context);
}

// Components are not clamped to 0..1; a value such as 2.0 is kept.
bool JsonTraits<Color>::Read(const Json& in, Color& value, JsonContext& context) {
    return ReadFloats(in, {{"r", &value.r}, {"g", &value.g}, {"b", &value.b}, {"a", &value.a}}, context);
}

}  // namespace th
