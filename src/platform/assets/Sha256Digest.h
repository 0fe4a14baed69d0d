#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace th {

// SHA-256 (FIPS 180-4) in plain C++, for the browser build, which cannot link the desktop's
// libcrypto; the desktop tests hold it to libcrypto's digests.
class Sha256Digest {
public:
    static std::array<std::uint8_t, 32> Of(std::span<const std::uint8_t> bytes);
};

}  // namespace th
