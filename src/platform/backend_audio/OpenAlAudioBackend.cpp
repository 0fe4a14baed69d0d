/*
 * Converts each mixed float block to 16-bit samples and queues it on one OpenAL source. Submit
 * opens the device when needed, takes a buffer from FreeBuffer, fills and queues it, and restarts
 * the source if it is not playing. A buffer moves from the source's queue to the free list once
 * played and is then filled again.
 */
#include "platform/backend_audio/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "platform/log/Debug.h"

namespace th {

namespace {

// More queued than this (a stalled tab) and the queued sound is dropped, so sound never lags far.
constexpr int kMaxQueued = 12;

}  // namespace

OpenAlAudioBackend::~OpenAlAudioBackend() {
    if (source_) {
        alSourceStop(source_);
        alDeleteSources(1, &source_);
    }
    // Buffers still queued went with the source; the free ones are ours.
    if (!free_.empty()) alDeleteBuffers(static_cast<ALsizei>(free_.size()), free_.data());
    if (context_) {
        // A context has to stop being current before it is destroyed.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context_));
    }
    if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

bool OpenAlAudioBackend::EnsureOpen() {
    if (source_) return true;
    if (failed_) return false;
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (!context || !alcMakeContextCurrent(context)) {
        Debug::LogWarning("OpenAlAudioBackend: no audio device in this browser; playing without sound");
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
        // Remembered so that later blocks neither retry nor log again.
        failed_ = true;
        return false;
    }
    device_ = device;
    context_ = context;
    alGenSources(1, &source_);
    return source_ != 0;
}

unsigned OpenAlAudioBackend::FreeBuffer() {
    // A stalled tab queues too much: stopping marks every queued buffer done, so the newest block
    // starts afresh.
    if (queued_ >= kMaxQueued) alSourceStop(source_);
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    // Each finished buffer moves to the free list and leaves the count, so queued_ matches what
    // the source still holds.
    while (processed-- > 0) {
        ALuint done = 0;
        alSourceUnqueueBuffers(source_, 1, &done);
        free_.push_back(done);
        --queued_;
    }
    if (free_.empty()) {
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        return buffer;
    }
    unsigned buffer = free_.back();
    free_.pop_back();
    return buffer;
}

void OpenAlAudioBackend::Submit(std::span<const float> interleaved, int frames, bool audible) {
    // Silence alone does not open the device, but once the source exists silent blocks are queued
    // too and keep the gaps between sounds.
    if (frames <= 0 || (!audible && !source_) || !EnsureOpen()) return;
    pcm_.resize(interleaved.size());
    // Clamping keeps loud samples from overflowing 16 bits: 1.5 becomes 32767, 0.5 becomes 16383.
    std::transform(interleaved.begin(), interleaved.end(), pcm_.begin(),
                   [](float s) { return static_cast<std::int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767.0f); });
    ALuint buffer = FreeBuffer();
    if (!buffer) return;
    alBufferData(buffer, outputChannels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm_.data(),
                 static_cast<ALsizei>(pcm_.size() * sizeof(std::int16_t)), outputFrequency());
    alSourceQueueBuffers(source_, 1, &buffer);
    ++queued_;
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // A source stops by itself when its queue runs dry, and queuing a buffer does not restart it.
    if (state != AL_PLAYING) alSourcePlay(source_);
}

}  // namespace th
