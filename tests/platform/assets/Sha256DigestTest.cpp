// The browser build's own SHA-256 against libcrypto's: bundles hashed on either must match.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/assets/Sha256.h"
#include "platform/assets/Sha256Digest.h"

namespace th {
namespace {

// Each byte becomes two lowercase digits, high nibble first, so 0xba gives "ba" and a 32-byte
// digest gives 64 characters.
std::string Hex(const std::uint8_t* digest, std::size_t length) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (std::size_t i = 0; i < length; ++i) {
        hex += kDigits[digest[i] >> 4];
        hex += kDigits[digest[i] & 0x0f];
    }
    return hex;
}

TEST(Sha256DigestTest, KnownDigests) {
    auto of = [](const std::string& text) {
        auto digest =
            Sha256Digest::Of(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        return Hex(digest.data(), digest.size());
    };
    EXPECT_EQ(of(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(of("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // This message is 56 bytes long: with the 0x80 marker and the 8-byte length it needs 65 bytes,
    // so the padding spills into a second block.
    EXPECT_EQ(of("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

// Every length around the block and padding edges (55, 56, 63, 64 bytes, ...) and some large inputs.
TEST(Sha256DigestTest, SameAsLibcryptoForEveryLengthAroundTheBlockEdges) {
    // The fixed seed produces the same bytes on every run, so a mismatch can be repeated.
    std::mt19937 random(27);
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 200; ++n)
        lengths.push_back(n);
    // 4096 is exactly 64 blocks and 4095 one byte short of that; 65537 and 1000003 end one and
    // three bytes into a new block.
    for (std::size_t n : {1000u, 4095u, 4096u, 65537u, 1000003u})
        lengths.push_back(n);
    for (std::size_t n : lengths) {
        std::vector<std::uint8_t> bytes(n);
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(random());
        unsigned char expected[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_Digest(bytes.data(), bytes.size(), expected, &length, EVP_sha256(), nullptr);
        auto digest = Sha256Digest::Of(bytes);
        ASSERT_EQ(Hex(digest.data(), digest.size()), Hex(expected, length)) << n << " bytes";
        // The second implementation is held to the same reference, so both must also agree with
        // each other.
        EXPECT_EQ(Sha256::Hex(bytes), Hex(expected, length));
    }
}

}  // namespace
}  // namespace th
