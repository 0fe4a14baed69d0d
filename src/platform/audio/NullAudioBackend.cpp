/*
 * Stands in for an audio device by recording what it is told. OnPlay appends a record, OnStop
 * later completes it by id, and the queries copy matching records out of the same list.
 */
#include "platform/audio/NullAudioBackend.h"

#include <algorithm>

namespace th {

void NullAudioBackend::SetOutputFormat(int frequency, int channels) {
    // A zero or negative rate becomes 1, and channels stay within 1 to 8.
    frequency_ = std::max(1, frequency);
    channels_ = std::clamp(channels, 1, 8);
}

void NullAudioBackend::Submit(std::span<const float> interleaved, int frames, bool /*audible*/) {
    submittedFrames_ += frames;
    if (capture_) captured_.insert(captured_.end(), interleaved.begin(), interleaved.end());
}

void NullAudioBackend::OnPlay(const AudioPlayRecord& record) {
    if (plays_.size() >= kMaxRecords) plays_.pop_front();
    plays_.push_back(record);
}

void NullAudioBackend::OnStop(std::int64_t id, double time, AudioStopReason reason) {
    // The search runs from the newest record back. A record already stopped keeps its first time
    // and reason, and an id whose record was dropped is ignored.
    for (auto it = plays_.rbegin(); it != plays_.rend(); ++it) {
        if (it->id != id) continue;
        if (!it->stopped()) {
            it->stopTime = time;
            it->stopReason = reason;
        }
        return;
    }
}

void NullAudioBackend::OnReset() {
    Clear();
}

std::vector<AudioPlayRecord> NullAudioBackend::PlaysOf(std::string_view clipName) const {
    std::vector<AudioPlayRecord> out;
    for (const AudioPlayRecord& r : plays_)
        if (r.clipName == clipName) out.push_back(r);
    return out;
}

size_t NullAudioBackend::PlayCount(std::string_view clipName) const {
    return static_cast<size_t>(std::count_if(
        plays_.begin(), plays_.end(), [&](const AudioPlayRecord& r) { return r.clipName == clipName; }));
}

std::vector<AudioPlayRecord> NullAudioBackend::Playing() const {
    std::vector<AudioPlayRecord> out;
    for (const AudioPlayRecord& r : plays_)
        if (!r.stopped()) out.push_back(r);
    return out;
}

// The capture switch and output format survive a clear.
void NullAudioBackend::Clear() {
    plays_.clear();
    captured_.clear();
    submittedFrames_ = 0;
}

void NullAudioBackend::SetCaptureOutput(bool capture) {
    capture_ = capture;
    // Switching capture off also discards what was captured.
    if (!capture) captured_.clear();
}

}  // namespace th
