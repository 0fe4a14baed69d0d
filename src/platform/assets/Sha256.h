#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace th {

// SHA-256 digests of content (bundles, catalogs), as 64 lowercase hex digits.
class Sha256 {
public:
    static std::string Hex(std::span<const std::uint8_t> bytes);
    static std::string Hex(std::string_view text);
    // True for exactly 64 lowercase hex digits.
    static bool IsHexDigest(std::string_view text);
};

}  // namespace th
