/*
 * Makes the nonces and proofs of the connection handshake and checks the proofs that come in. Both
 * ends must give Prove the same key, role and nonces in the same order, or their results differ.
 */
#include "platform/net/ConnectionKey.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <random>
#include <vector>

namespace th {

ConnectionKey::Nonce ConnectionKey::RandomNonce() {
    Nonce nonce{};
    if (RAND_bytes(nonce.data(), static_cast<int>(nonce.size())) != 1) {
        // The system's generator failing is close to impossible; a nonce from the OS device still
        // keeps proofs from repeating.
        std::random_device device;
        for (auto& byte : nonce)
            byte = static_cast<std::uint8_t>(device());
    }
    return nonce;
}

ConnectionKey::Proof ConnectionKey::Prove(std::string_view key, Role role, const Nonce& connecting,
                                          const Nonce& accepting) {
    std::vector<std::uint8_t> message;
    const std::string_view label = "TidyHaven devlink";
    message.insert(message.end(), label.begin(), label.end());
    // The role byte makes the two sides' proofs differ for the same key and nonces, so a proof
    // can't be echoed back as the answer.
    message.push_back(static_cast<std::uint8_t>(role));
    message.insert(message.end(), connecting.begin(), connecting.end());
    message.insert(message.end(), accepting.begin(), accepting.end());
    Proof proof{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), message.data(), message.size(), proof.data(),
         &length);
    return proof;
}

bool ConnectionKey::Matches(const Proof& expected, std::span<const std::uint8_t> received) {
    // The length is compared first because CRYPTO_memcmp reads expected.size() bytes from both
    // buffers.
    return received.size() == expected.size() &&
           CRYPTO_memcmp(expected.data(), received.data(), expected.size()) == 0;
}

}  // namespace th
