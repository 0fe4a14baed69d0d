/*
 * Sets the master volume, turning NaN or an infinity into silence.
 */
#include "platform/audio/AudioListener.h"

#include <cmath>

namespace th {

void AudioListener::SetVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::fmin(1.0f, std::fmax(0.0f, volume)) : 0.0f;
}

}  // namespace th
