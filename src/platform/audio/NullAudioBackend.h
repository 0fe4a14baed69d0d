#pragma once

#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace th {

// No device: keeps a record of what played (clip, source, start and stop times, loop, volume) for
// tests and headless runs, and optionally the mixed output itself.
class NullAudioBackend : public AudioBackend {
public:
    // The oldest records go once there are this many (a long headless run stays bounded).
    static constexpr size_t kMaxRecords = 4096;

    const char* name() const override { return "null"; }
    int outputFrequency() const override { return frequency_; }
    int outputChannels() const override { return channels_; }
    // Takes effect for blocks mixed after the call.
    void SetOutputFormat(int frequency, int channels);

    void Submit(std::span<const float> interleaved, int frames, bool audible) override;
    void OnPlay(const AudioPlayRecord& record) override;
    void OnStop(std::int64_t id, double time, AudioStopReason reason) override;
    void OnReset() override;

    const std::deque<AudioPlayRecord>& plays() const { return plays_; }
    std::vector<AudioPlayRecord> PlaysOf(std::string_view clipName) const;
    size_t PlayCount(std::string_view clipName) const;
    // The records of clips still playing.
    std::vector<AudioPlayRecord> Playing() const;
    void Clear();

    // Keeps every mixed sample from now on (off by default; tests of the mix turn it on).
    void SetCaptureOutput(bool capture);
    const std::vector<float>& capturedOutput() const { return captured_; }
    // Frames mixed since the last Clear, captured or not.
    std::int64_t submittedFrames() const { return submittedFrames_; }

private:
    std::deque<AudioPlayRecord> plays_;
    std::vector<float> captured_;
    std::int64_t submittedFrames_ = 0;
    bool capture_ = false;
    int frequency_ = 44100;
    int channels_ = 2;
};

}  // namespace th
