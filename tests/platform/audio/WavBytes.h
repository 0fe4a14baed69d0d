#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace th::test {

// Builds WAV files in memory for the decoder tests.
struct WavBytes {
    std::uint16_t format = 1;  // 1 PCM, 3 float
    std::uint16_t channels = 1;
    std::uint32_t frequency = 8000;
    std::uint16_t bits = 16;
    bool extensible = false;
    std::vector<std::uint8_t> data{};  // raw sample bytes
    // Extra chunks written between "fmt " and "data" (id, payload).
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> extraChunks{};
    // Declared data size when non-negative (to lie about it).
    std::int64_t declaredDataSize = -1;

    std::vector<std::uint8_t> Build() const;
};

}  // namespace th::test
