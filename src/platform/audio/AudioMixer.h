#pragma once

#include <span>

#include "platform/audio/AudioVoice.h"

namespace th {

// The software mixer's arithmetic: voices are resampled (linear) to the output rate, mapped to the
// output channels, scaled by their gain and summed into a block; the sum is clamped at the end.
// Frame k of a block reads the clip at start + k * step, so the result depends only on the
// inputs, never on how the blocks were cut.
class AudioMixer {
public:
    // Clip frames advanced per output frame for a clip at `clipFrequency` played at `pitch`.
    static double Step(int clipFrequency, int outputFrequency, float pitch);

    // Adds `out.size() / outChannels` frames of the voice into `out` (interleaved) times `gain` and
    // advances it. A gain of zero (muted) only advances. Returns how many frames it played: all of
    // them while it goes on, fewer when a non-looping clip ended inside the block.
    static int MixVoice(AudioVoice& voice, float gain, double step, std::span<float> out, int outChannels);

    // Limits every value to [-1, 1]; NaN becomes silence.
    static void Clamp(std::span<float> block);
};

}  // namespace th
