/*
 * Turns a JSON value into text, either compact or indented. Write walks the tree with its own
 * stack of open containers instead of recursion, so deep nesting costs heap memory rather than
 * call stack. Scalars go through AppendScalar, which passes floats and strings on to AppendNumber
 * and AppendString. Those two also handle what JSON text cannot carry directly: non-finite
 * numbers, control characters and malformed UTF-8.
 */
#include "platform/serial/JsonWriter.h"
#include "platform/core/Portable.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace th {

namespace {

template <class Integer>
void AppendInteger(std::string& out, Integer value) {
    // A 64-bit integer needs at most 20 characters including the sign, so the conversion cannot
    // run out of room and its error code is not looked at.
    char buffer[24];
    auto end = std::to_chars(buffer, buffer + sizeof(buffer), value).ptr;
    out.append(buffer, end);
}

// Length of the well-formed UTF-8 sequence starting at text[at], or 0 when the bytes there are not one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
    // comparisons below.
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        // These bytes cannot start a multi-byte sequence: continuation bytes 80 to BF, C0 and C1,
        // which could only begin overlong forms, and F5 upwards, which lie past U+10FFFF.
        return 0;
    }
    // Must precede the reads below, which would otherwise run past the end of a sequence cut off
    // by the end of the text.
    if (at + length > text.size()) return 0;
    // Only the second byte has the narrowed range; later ones may be anything from 80 to BF. E2 82
    // AC gives 3, while E0 80 80 fails here because 80 is below A0.
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    }
    return length;
}

void AppendScalar(std::string& out, const Json& value) {
    switch (value.type()) {
        case Json::value_t::boolean:
            out += value.get<bool>() ? "true" : "false";
            break;
        case Json::value_t::number_integer:
            AppendInteger(out, value.get<std::int64_t>());
            break;
        case Json::value_t::number_unsigned:
            AppendInteger(out, value.get<std::uint64_t>());
            break;
        case Json::value_t::number_float:
            JsonWriter::AppendNumber(out, value.get<double>());
            break;
        case Json::value_t::string:
            JsonWriter::AppendString(out, value.get_ref<const std::string&>());
            break;
        default:  // null, and the binary and discarded kinds that JSON text cannot hold
            out += "null";
            break;
    }
}

}  // namespace

void JsonWriter::AppendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";  // JSON has no NaN or infinity; the field traits never store them
        return;
    }
    char buffer[32];
    auto end = ToChars(buffer, buffer + sizeof(buffer), value).ptr;
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    out += text;
    // Keeps a whole-valued float recognisable as a float when the text is parsed again: "3"
    // becomes "3.0", while "1e+20" already has its exponent mark.
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void JsonWriter::AppendString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            std::size_t length = Utf8SequenceLength(text, i);
            if (length == 0) {
                out += "\xEF\xBF\xBD";
                // Skips a single byte so that the next one is judged afresh. FF followed by A
                // gives one replacement character and then A; E2 82 at the end of the text gives
                // two.
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
                break;
        }
        ++i;
    }
    out += '"';
}

std::string JsonWriter::Write(const Json& value, bool pretty) {
    // A container whose closing bracket is still to come, with the position of its next child. The
    // pointer refers into the value being written, which stays unchanged throughout.
    struct Frame {
        const Json* container;
        std::size_t next;
    };
    std::string out;
    std::vector<Frame> open;
    auto newline = [&](std::size_t depth) {
        if (!pretty) return;
        out += '\n';
        out.append(depth * 4, ' ');
    };
    // Writes a scalar or an empty container whole; opens a non-empty container.
    auto begin = [&](const Json& item) {
        if (item.is_object() || item.is_array()) {
            out += item.is_object() ? '{' : '[';
            if (item.empty()) {
                out += item.is_object() ? '}' : ']';
            } else {
                // Only non-empty containers are stacked, so an empty one stays "{}" or "[]" on one
                // line even in pretty mode.
                open.push_back({&item, 0});
            }
        } else {
            AppendScalar(out, item);
        }
    };

    begin(value);
    while (!open.empty()) {
        Frame& frame = open.back();
        const Json& container = *frame.container;
        if (frame.next == container.size()) {
            // Popped before the line break, so the closing bracket is indented to the level of the
            // line that opened it.
            open.pop_back();
            newline(open.size());
            out += container.is_object() ? '}' : ']';
            continue;
        }
        if (frame.next > 0) out += ',';
        newline(open.size());
        const Json* child = nullptr;
        if (container.is_object()) {
            // Ordered objects store their members in a vector, so a member can be reached directly
            // by its position.
            const auto& member = *(container.get_ref<const Json::object_t&>().begin() +
                                   static_cast<std::ptrdiff_t>(frame.next));
            AppendString(out, member.first);
            out += pretty ? ": " : ":";
            child = &member.second;
        } else {
            child = &container.get_ref<const Json::array_t&>()[frame.next];
        }
        // For {"a":[1,2]}, the object's position becomes 1 before the array is stacked; once the
        // array closes, the object is found finished and gets its bracket.
        ++frame.next;  // before begin(): opening the child may move the frame
        begin(*child);
    }
    return out;
}

}  // namespace th
