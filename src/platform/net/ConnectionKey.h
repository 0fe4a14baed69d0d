#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace th {

// Proof of the shared connection key without sending it: each side draws a random nonce and
// answers the other's with an HMAC-SHA256 over both nonces and its role, so a listener on the
// network never learns the key and neither side can be impersonated by one that lacks it.
class ConnectionKey {
public:
    static constexpr std::size_t kNonceBytes = 16;
    static constexpr std::size_t kProofBytes = 32;
    using Nonce = std::array<std::uint8_t, kNonceBytes>;
    using Proof = std::array<std::uint8_t, kProofBytes>;

    enum class Role : std::uint8_t { Connecting = 1, Accepting = 2 };

    static Nonce RandomNonce();
    // The proof that `role` holds `key`, for the connecting side's nonce and the accepting side's.
    static Proof Prove(std::string_view key, Role role, const Nonce& connecting, const Nonce& accepting);
    // Constant-time comparison of a received proof with the expected one.
    static bool Matches(const Proof& expected, std::span<const std::uint8_t> received);
};

}  // namespace th
