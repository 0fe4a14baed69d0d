#pragma once

#include <cstdint>
#include <string>

namespace th {

enum class AudioStopReason {
    None = 0,     // still playing
    Stopped = 1,  // Stop(), a restart, a clip change, or the source switched off or destroyed
    Ended = 2,    // a non-looping clip reached its end
};

// One start of a clip on a source, as the audio system reports it to its backend. Times are the
// engine's unscaled time in seconds (sound keeps going when the game's time scale is zero).
struct AudioPlayRecord {
    std::int64_t id = 0;
    std::string clipName;
    std::string sourceName;  // the source's game object
    double startTime = 0.0;
    double stopTime = -1.0;  // negative while playing
    AudioStopReason stopReason = AudioStopReason::None;
    bool loop = false;
    bool oneShot = false;
    bool mute = false;
    float volume = 1.0f;  // the source's volume at the start (times the one-shot's scale)
    float pitch = 1.0f;

    bool stopped() const { return stopReason != AudioStopReason::None; }
};

}  // namespace th
