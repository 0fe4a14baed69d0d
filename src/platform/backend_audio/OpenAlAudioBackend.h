#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace th {

// Sound out of the browser through OpenAL (emscripten's, over Web Audio): each mixed block goes
// into a buffer queued on one streaming source, finished buffers are reused. The device opens on
// the first block that carries sound; where it cannot (no audio in the browser) that is logged once
// and later blocks are dropped. A page may only start sound after the player's first touch: the
// source simply starts playing once the browser lets it.
class OpenAlAudioBackend : public AudioBackend {
public:
    OpenAlAudioBackend() = default;
    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    const char* name() const override { return "openal"; }
    void Submit(std::span<const float> interleaved, int frames, bool audible) override;

private:
    bool EnsureOpen();
    unsigned FreeBuffer();

    void* device_ = nullptr;
    void* context_ = nullptr;
    unsigned source_ = 0;
    std::vector<unsigned> free_;
    int queued_ = 0;
    bool failed_ = false;
    std::vector<std::int16_t> pcm_;
};

}  // namespace th
