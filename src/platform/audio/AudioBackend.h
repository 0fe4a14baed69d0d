#pragma once

#include <cstdint>
#include <span>

#include "platform/audio/AudioPlayRecord.h"

namespace th {

// Where the mixed sound goes. The audio system mixes on the main thread once per frame, in the
// output format the backend asks for, and pushes the block; it also tells the backend when clips
// start and stop. Backends never call back into the game.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual const char* name() const = 0;
    virtual int outputFrequency() const { return 44100; }
    virtual int outputChannels() const { return 2; }

    // `interleaved` holds frames * outputChannels() clamped samples covering the time since the
    // previous block; `audible` is false when nothing played (the block is silence).
    virtual void Submit(std::span<const float> interleaved, int frames, bool audible) = 0;

    virtual void OnPlay(const AudioPlayRecord& /*record*/) {}
    virtual void OnStop(std::int64_t /*id*/, double /*time*/, AudioStopReason /*reason*/) {}
    // The engine was reset (tests): forget what was reported so far.
    virtual void OnReset() {}
};

}  // namespace th
