#pragma once

#include <string>
#include <vector>

namespace th {

// What a decoder hands back: interleaved float samples in [-1, 1], or why there are none.
struct DecodedAudio {
    int channels = 0;
    int frequency = 0;
    std::vector<float> samples;  // frames * channels values
    std::string error;           // empty on success

    bool ok() const { return error.empty(); }
    static DecodedAudio Failure(std::string message) {
        DecodedAudio d;
        d.error = std::move(message);
        return d;
    }
};

}  // namespace th
