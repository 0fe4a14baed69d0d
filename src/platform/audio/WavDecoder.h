#pragma once

#include <cstdint>
#include <span>

#include "platform/audio/DecodedAudio.h"

namespace th {

// RIFF/WAVE files: integer PCM of 8, 16, 24 or 32 bits and IEEE float of 32 or 64 bits, plain or in
// the extensible header. Unknown chunks are skipped; a data chunk longer than the file is cut to
// what is there.
class WavDecoder {
public:
    static DecodedAudio Decode(std::span<const std::uint8_t> bytes);
    // "RIFF" .... "WAVE" at the start.
    static bool LooksLikeWav(std::span<const std::uint8_t> bytes);
};

}  // namespace th
