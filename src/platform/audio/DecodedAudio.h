#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace th {

// What a decoder hands back: interleaved samples, or why there are none. Sound that is 16-bit at
// heart (MP3 decoded at CD resolution) comes as `pcm16`, at half the memory of floats; the rest as
// floats in [-1, 1]. One of the two is filled.
struct DecodedAudio {
    int channels = 0;
    int frequency = 0;
    std::vector<float> samples;       // frames * channels values
    std::vector<std::int16_t> pcm16;  // frames * channels values, full scale 32768
    std::string error;                // empty on success

    bool ok() const { return error.empty(); }
    size_t values() const { return pcm16.empty() ? samples.size() : pcm16.size(); }
    static DecodedAudio Failure(std::string message) {
        DecodedAudio d;
        d.error = std::move(message);
        return d;
    }
};

}  // namespace th
