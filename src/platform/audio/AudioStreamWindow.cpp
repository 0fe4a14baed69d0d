/*
 * Keeps a sliding run of decoded 16-bit frames over a clip's compressed MP3 bytes, so that a voice
 * can read a long tune without holding it decoded. Bind sizes the buffers and loads the opening
 * frames, so it has to come before At. At calls Fill when the frame it needs, or the one after, is
 * outside the window. Fill decodes on or seeks, and a failure goes to MarkDamaged, which sets
 * where silence begins.
 */
#include "platform/audio/AudioStreamWindow.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mp3Stream.h"
#include "platform/log/Debug.h"

namespace th {

AudioStreamWindow::AudioStreamWindow() = default;
AudioStreamWindow::~AudioStreamWindow() = default;
AudioStreamWindow::AudioStreamWindow(AudioStreamWindow&&) noexcept = default;
AudioStreamWindow& AudioStreamWindow::operator=(AudioStreamWindow&&) noexcept = default;

AudioStreamWindow::AudioStreamWindow(const AudioStreamWindow&) {}

AudioStreamWindow& AudioStreamWindow::operator=(const AudioStreamWindow& other) {
    if (this != &other) Reset();
    return *this;
}

// Also zeroes the seek count and the logged flag, so a newly bound clip can report its own damage.
void AudioStreamWindow::Reset() {
    *this = AudioStreamWindow();
}

void AudioStreamWindow::Bind(const AudioClip& clip) {
    // Compares the shared pointer, not the contents: binding the same clip again keeps the window
    // and the decoder's place.
    if (bytes_ && bytes_ == clip.streamBytes()) return;
    Reset();
    bytes_ = clip.streamBytes();
    clipName_ = clip.name();
    channels_ = clip.channels();
    frames_ = clip.samples();
    // Equal to the clip's length means that nothing is damaged.
    damagedFrom_ = frames_;
    window_.assign(static_cast<size_t>(kFrames) * static_cast<size_t>(channels_), 0);
    head_.assign(static_cast<size_t>(channels_), 0);
    if (!bytes_ || frames_ <= 0) return;
    std::string error;
    decoder_ = Mp3Stream::Open(*bytes_, error);
    // The window's stride comes from the clip, so frames with another channel count would land in
    // the wrong places.
    if (!decoder_ || decoder_->channels() != channels_) {
        decoder_.reset();
        MarkDamaged(0, error.empty() ? "the stream changed its format" : error);
        count_ = 0;
        return;
    }
    // The opening frames: where playing starts, and frame 0 for reading across a loop's end.
    Fill(0);
    std::copy_n(window_.begin(), channels_, head_.begin());
}

void AudioStreamWindow::Fill(int i) {
    const size_t cc = static_cast<size_t>(channels_);
    const int want = std::min(kFrames, frames_ - i);
    const int end = start_ + count_;
    int have = 0;
    // Typical case: the window holds frames 0 to 4095 and At needs 4095 and 4096. Frame 4095 moves
    // to the front and up to 4095 new frames follow it.
    if (decoder_ && i >= start_ && i <= end && decoder_->position() == end) {
        // Reading on: keep the frames from i and decode after them.
        have = end - i;
        std::memmove(window_.data(), window_.data() + static_cast<size_t>(i - start_) * cc,
                     static_cast<size_t>(have) * cc * sizeof(std::int16_t));
    } else if (decoder_ && i < damagedFrom_ && decoder_->position() != i) {
        ++seeks_;
        if (!decoder_->Seek(i)) MarkDamaged(i, decoder_->error());
    }
    start_ = i;
    // Only frames before the damage are asked of the decoder; the rest of the window is zeroed
    // below.
    const int decodable = std::clamp(damagedFrom_ - i, 0, want);
    if (decoder_ && have < decodable) {
        have += decoder_->Read(std::span(window_.data() + static_cast<size_t>(have) * cc,
                                         static_cast<size_t>(decodable - have) * cc));
        if (have < decodable) MarkDamaged(i + have, decoder_->error());
    }
    have = std::min(have, decodable);
    std::fill(window_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(have) * cc),
              window_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(want) * cc), 0);
    // Silent frames count as present, so At does not refill for each one.
    count_ = want;
}

void AudioStreamWindow::MarkDamaged(int frame, const std::string& why) {
    damagedFrom_ = std::min(damagedFrom_, frame);
    if (logged_) return;
    logged_ = true;
    Debug::LogError("Audio clip '" + clipName_ + "' cannot be streamed from frame " + std::to_string(frame) +
                    " (" + why + "): it plays silence from there");
}

}  // namespace th
