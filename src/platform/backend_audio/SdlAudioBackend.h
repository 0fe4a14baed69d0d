#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace th {

// Sound out of the SDL audio device. The device opens on the first block that carries sound, so a
// game that never plays anything never touches it; when there is no device (no driver, no server,
// a CI machine) that failure is logged once and every later block is dropped silently.
//
// Blocks are queued to the device. A little silence goes ahead of the first sound after a quiet
// spell so frame-time jitter does not starve the device, and when the queue grows past the
// latency limit (a stall) it is cleared and refilled with the newest sound.
class SdlAudioBackend : public AudioBackend {
public:
    struct Options {
        int frequency = 44100;
        int channels = 2;
        double leadSeconds = 0.05;        // silence queued ahead of sound that follows quiet
        double maxLatencySeconds = 0.25;  // queue cap
        std::string driver;               // an SDL audio driver name; empty lets SDL choose
    };

    SdlAudioBackend();
    explicit SdlAudioBackend(Options options);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    const char* name() const override { return "sdl"; }
    int outputFrequency() const override { return options_.frequency; }
    int outputChannels() const override { return options_.channels; }
    void Submit(std::span<const float> interleaved, int frames, bool audible) override;

    bool isOpen() const { return device_ != 0; }
    // Opening was tried and failed: the backend stays silent.
    bool failed() const { return failed_; }
    // Frames waiting in the device queue.
    std::int64_t queuedFrames() const;

private:
    bool EnsureOpen();
    void Queue(const float* samples, std::int64_t frames);
    void QueueSilence(std::int64_t frames);

    Options options_;
    std::uint32_t device_ = 0;
    bool subsystemUp_ = false;
    bool failed_ = false;
    std::vector<float> silence_;
};

}  // namespace th
