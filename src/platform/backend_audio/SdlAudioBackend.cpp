/*
 * Plays mixed float blocks by pushing them into an SDL audio queue, which the device drains by
 * itself. Submit opens the device on first need, then uses the queue length to choose: append the
 * block, put silence ahead of it, or clear the queue and start again. Lengths are counted in
 * frames, one sample per channel, and turned into bytes only for SDL.
 */
#include "platform/backend_audio/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/Debug.h"

namespace th {

SdlAudioBackend::SdlAudioBackend() : SdlAudioBackend(Options{}) {}

SdlAudioBackend::SdlAudioBackend(Options options) : options_(std::move(options)) {
    options_.frequency = std::clamp(options_.frequency, 8000, 192000);
    // queuedFrames divides by the channel count, so the clamp also keeps that from being zero.
    options_.channels = std::clamp(options_.channels, 1, 2);
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::EnsureOpen() {
    if (device_ != 0) return true;
    if (failed_) return false;
    failed_ = true;  // until proven otherwise: one try, one log line
    // The hint must be set before the subsystem starts, since that is when SDL picks the driver.
    if (!options_.driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, options_.driver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("Audio: no sound device (") + SDL_GetError() + "); playing silently");
        return false;
    }
    subsystemUp_ = true;
    SDL_AudioSpec want{};
    want.freq = options_.frequency;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(options_.channels);
    want.samples = 1024;
    want.callback = nullptr;  // queued, not pulled
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts our format to whatever the hardware takes.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        Debug::LogWarning(std::string("Audio: cannot open the sound device (") + SDL_GetError() +
                          "); playing silently");
        // Undone here and the flag cleared, so the destructor does not quit the subsystem a second
        // time.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemUp_ = false;
        return false;
    }
    device_ = id;
    failed_ = false;
    // SDL opens devices paused; nothing plays until this call.
    SDL_PauseAudioDevice(device_, 0);
    Debug::Log(std::string("Audio: playing through ") + SDL_GetCurrentAudioDriver());
    return true;
}

std::int64_t SdlAudioBackend::queuedFrames() const {
    if (device_ == 0) return 0;
    const auto frameBytes = static_cast<std::int64_t>(sizeof(float)) * options_.channels;
    return static_cast<std::int64_t>(SDL_GetQueuedAudioSize(device_)) / frameBytes;
}

void SdlAudioBackend::Queue(const float* samples, std::int64_t frames) {
    const auto bytes =
        static_cast<Uint32>(frames * options_.channels * static_cast<std::int64_t>(sizeof(float)));
    if (bytes > 0) SDL_QueueAudio(device_, samples, bytes);
}

void SdlAudioBackend::QueueSilence(std::int64_t frames) {
    // SDL copies queued data, so the same vector can be refilled for the next lead.
    silence_.assign(static_cast<size_t>(frames * options_.channels), 0.0f);
    Queue(silence_.data(), frames);
}

void SdlAudioBackend::Submit(std::span<const float> interleaved, int frames, bool audible) {
    if (frames <= 0) return;
    if (!audible && device_ == 0) return;  // nothing to hear yet: leave the device closed
    if (!EnsureOpen()) return;
    const std::int64_t queued = queuedFrames();
    if (!audible) {
        // Keeps the gap between two sounds; an empty queue already plays silence.
        if (queued > 0) Queue(interleaved.data(), frames);
        return;
    }
    // With the default options lead is 2205 frames and cap is 11025.
    const auto lead = static_cast<std::int64_t>(std::lround(options_.leadSeconds * options_.frequency));
    const auto cap = static_cast<std::int64_t>(std::lround(options_.maxLatencySeconds * options_.frequency));
    std::int64_t take = frames;
    const float* from = interleaved.data();
    if (queued + take > cap) {
        // Behind after a stall: drop what waits and keep the newest sound only.
        SDL_ClearQueuedAudio(device_);
        // Leaves room for the lead: with the defaults at most 8820 frames are kept, and at least 1
        // even if the lead exceeds the cap.
        take = std::min<std::int64_t>(take, std::max<std::int64_t>(cap - lead, 1));
        // Skips the oldest frames, so the end of the block is what remains.
        from += (frames - take) * options_.channels;
        QueueSilence(lead);
    } else if (queued == 0) {
        QueueSilence(lead);
    }
    Queue(from, take);
}

}  // namespace th
