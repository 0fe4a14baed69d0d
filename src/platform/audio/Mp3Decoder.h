#pragma once

#include <cstdint>
#include <span>

#include "platform/audio/DecodedAudio.h"

namespace th {

// MPEG audio (layer 3, and layers 1 and 2) through libmpg123, gapless: the encoder's padding at both
// ends is dropped when the file says how much there is, so a clip is as long as what was encoded.
class Mp3Decoder {
public:
    // 16-bit samples (`pcm16`) unless `sixteenBit` is false, then floats (`samples`).
    static DecodedAudio Decode(std::span<const std::uint8_t> bytes, bool sixteenBit = true);
    // An ID3v2 tag or an MPEG frame sync at the start.
    static bool LooksLikeMp3(std::span<const std::uint8_t> bytes);
};

}  // namespace th
