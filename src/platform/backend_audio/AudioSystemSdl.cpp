// AudioSystem's switch to the SDL device lives with the device code, so the audio library itself
// never needs SDL; builds that call it link th_backend_audio.
#include <memory>

#include "platform/audio/AudioSystem.h"
#include "platform/backend_audio/SdlAudioBackend.h"

namespace th {

void AudioSystem::UseSdlBackend() {
    UseBackend(std::make_unique<SdlAudioBackend>());
}

}  // namespace th
