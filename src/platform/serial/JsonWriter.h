#pragma once

#include <string>
#include <string_view>

#include "platform/serial/Json.h"

namespace th {

// Turns a JSON value into text. Numbers get their shortest round-trip text (std::to_chars), floats
// with no point or exponent gain ".0" so they read back as floats; strings are escaped, with invalid
// UTF-8 bytes replaced by U+FFFD. Compact has no spaces or newlines; pretty indents by four spaces.
// Iterative, so a deeply nested parsed document cannot exhaust the stack.
class JsonWriter {
public:
    static std::string Write(const Json& value, bool pretty = false);
    static void AppendString(std::string& out, std::string_view text);
    static void AppendNumber(std::string& out, double value);
};

}  // namespace th
