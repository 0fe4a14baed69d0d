#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioStreamWindow.h"

namespace th {

// One playing instance of a clip: where it is and whether it wraps at the end.
struct AudioVoice {
    std::shared_ptr<AudioClip> clip{};
    double position = 0.0;  // in clip sample frames
    bool loop = false;
    bool oneShot = false;
    float volumeScale = 1.0f;    // one-shots: on top of the source's volume
    std::int64_t playId = 0;     // the play record it belongs to
    AudioStreamWindow stream{};  // a streamed clip's decoded frames at the read position

    // A non-looping voice that has read past the end of its clip.
    bool finished() const { return !clip || (!loop && position >= static_cast<double>(clip->samples())); }
};

}  // namespace th
