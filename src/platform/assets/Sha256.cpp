/*
 * Hashes a byte span with libcrypto, or with Sha256Digest under Emscripten, and spells the digest
 * as hex; the text overload feeds the same path.
 */
#include "platform/assets/Sha256.h"

#ifdef __EMSCRIPTEN__
#include "platform/assets/Sha256Digest.h"
#else
#include <openssl/evp.h>
#endif

namespace th {

std::string Sha256::Hex(std::span<const std::uint8_t> bytes) {
#ifdef __EMSCRIPTEN__
    const std::array<std::uint8_t, 32> digest = Sha256Digest::Of(bytes);
    const unsigned int length = 32;
#else
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
#endif
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High nibble first: byte 0x3f gives "3f", and 32 bytes give 64 characters.
        hex += kDigits[digest[i] >> 4];
        hex += kDigits[digest[i] & 0x0f];
    }
    return hex;
}

std::string Sha256::Hex(std::string_view text) {
    return Hex(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool Sha256::IsHexDigest(std::string_view text) {
    if (text.size() != 64) return false;
    // Uppercase is refused because Hex emits lowercase only, which lets digests be compared as
    // plain strings.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace th
