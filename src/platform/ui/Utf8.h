#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace th::utf8 {

// Code points of UTF-8 text; a malformed byte reads as U+FFFD and decoding goes on with the next byte.
std::vector<char32_t> Decode(std::string_view text);
void Append(std::string& out, char32_t cp);
std::string Encode(const std::vector<char32_t>& cps);
size_t CodePointCount(std::string_view text);

}  // namespace th::utf8
