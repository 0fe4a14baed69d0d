#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace th {

class AudioClip;
class Mp3Stream;

// What one voice of a streamed clip has decoded: a short run of frames from where it reads, filled
// from the clip's compressed bytes as reading moves on, and sought afresh when it jumps (a loop back
// to the start, a new time). Damaged data plays as silence from where it breaks, logged once. A
// copy starts empty and decodes on its own; a move hands the decoder over.
class AudioStreamWindow {
public:
    // Frames decoded at a time (16 KB of 16-bit stereo).
    static constexpr int kFrames = 4096;

    AudioStreamWindow();
    ~AudioStreamWindow();
    AudioStreamWindow(const AudioStreamWindow&);
    AudioStreamWindow& operator=(const AudioStreamWindow&);
    AudioStreamWindow(AudioStreamWindow&&) noexcept;
    AudioStreamWindow& operator=(AudioStreamWindow&&) noexcept;

    // Ready to read the streamed `clip`: opens a decoder the first time, or for another clip.
    void Bind(const AudioClip& clip);
    // Interleaved samples of frame `i` and of frame `next` (i + 1; i itself at the end of a clip
    // that does not loop; 0 after the last frame of a looping one), decoding first when frame i is
    // not at hand. `i` is inside the bound clip.
    void At(int i, int next, const std::int16_t*& a, const std::int16_t*& b) {
        const int off = i - start_;
        if (off < 0 || off >= count_ || (next == i + 1 && off + 1 >= count_)) Fill(i);
        a = window_.data() + static_cast<size_t>(i - start_) * static_cast<size_t>(channels_);
        b = next == i + 1 ? a + channels_ : (next == i ? a : head_.data());
    }

    // Frames in the window and where it starts (for tests of the decoder's work).
    int windowFrames() const { return count_; }
    int windowStart() const { return start_; }
    // Decoder seeks so far (a jump, a loop back to the start).
    int seeks() const { return seeks_; }

private:
    void Reset();
    void Fill(int i);
    int Decode(std::int16_t* out, int frames);
    void MarkDamaged(int frame, const std::string& why);

    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
    std::unique_ptr<Mp3Stream> decoder_;
    std::string clipName_;
    std::vector<std::int16_t> window_;
    std::vector<std::int16_t> head_;  // frame 0, read after the last frame of a loop
    int channels_ = 1;
    int frames_ = 0;
    int start_ = 0;
    int count_ = 0;
    int damagedFrom_ = 0;  // frames from here on play as silence
    int seeks_ = 0;
    bool logged_ = false;
};

}  // namespace th
