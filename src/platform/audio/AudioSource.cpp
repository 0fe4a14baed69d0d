/*
 * Plays one main clip plus overlapping one-shots, each a voice with its own position and play id.
 * OnEnable registers the source with AudioSystem, MixInto adds its voices to a block and retires
 * those that ended, and OnDisable stops everything and unregisters. The id from ReportPlay is kept
 * in the voice to name it in ReportStop. playing_ speaks for the main voice only, while paused_
 * holds both kinds.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/log/Debug.h"

namespace th {

namespace {

float Clamp01(float v) {
    return std::isfinite(v) ? std::fmin(1.0f, std::fmax(0.0f, v)) : 0.0f;
}

// A non-finite pitch falls back to normal speed. Zero is allowed and gives a step of 0, which
// holds a voice at its position.
float ClampPitch(float p) {
    return std::isfinite(p) ? std::fmin(3.0f, std::fmax(0.0f, p)) : 1.0f;
}

}  // namespace

// Copies the settings and shares the clip, but not the voices or the playing, paused and
// registered state.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      mute(other.mute),
      playOnAwake(other.playOnAwake),
      clip_(other.clip_) {}

AudioSource::~AudioSource() {
    // The engine's reset destroys objects without messages: only leave the mixer's list.
    if (registered_) AudioSystem::Unregister(this);
}

// Setting the same clip again leaves it playing. One-shots hold their own clips and play on after
// a change.
void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    if (playing_) StopVoice(main_, AudioStopReason::Stopped);
    clip_ = std::move(clip);
}

AudioPlayRecord AudioSource::RecordFor(const AudioClip& clip, bool oneShot, float volumeScale) const {
    AudioPlayRecord r;
    r.clipName = clip.name();
    r.sourceName = gameObject() ? name() : std::string();
    r.loop = oneShot ? false : loop;
    r.oneShot = oneShot;
    r.mute = mute;
    r.volume = Clamp01(volume) * volumeScale;
    r.pitch = ClampPitch(pitch);
    return r;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    // The old play is reported stopped before the new one is reported started. Even without a
    // clip, Play ends the old voice and lifts a pause.
    if (playing_) StopVoice(main_, AudioStopReason::Stopped);
    paused_ = false;
    if (!clip_) return;
    // A streamed clip's decoder carries over: playing again seeks it back to the start.
    AudioStreamWindow stream = std::move(main_.stream);
    // This also discards a position set by SetTime before Play.
    main_ = AudioVoice{};
    main_.stream = std::move(stream);
    main_.clip = clip_;
    main_.loop = loop;
    main_.playId = AudioSystem::ReportPlay(RecordFor(*clip_, false, 1.0f));
    playing_ = true;
}

void AudioSource::Stop() {
    if (playing_) StopVoice(main_, AudioStopReason::Stopped);
    for (AudioVoice& v : oneShots_)
        AudioSystem::ReportStop(v.playId, AudioSystem::now(), AudioStopReason::Stopped);
    oneShots_.clear();
    paused_ = false;
    main_.position = 0.0;
}

// Fit for the main voice only, because it clears playing_; Stop reports one-shots directly.
void AudioSource::StopVoice(AudioVoice& voice, AudioStopReason reason) {
    AudioSystem::ReportStop(voice.playId, AudioSystem::now(), reason);
    playing_ = false;
    voice.position = 0.0;
}

// Has no effect on an idle source, so a later one-shot is not held by it. A one-shot added during
// a pause waits for the pause to end.
void AudioSource::Pause() {
    if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Debug::LogWarning("PlayOneShot was called with a null audio clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    AudioVoice v;
    v.clip = std::move(clip);
    v.oneShot = true;
    v.volumeScale = Clamp01(volumeScale);
    v.playId = AudioSystem::ReportPlay(RecordFor(*v.clip, true, v.volumeScale));
    oneShots_.push_back(std::move(v));
}

// After SetClip the main voice may still hold the previous clip, whose position means nothing for
// the new one, so this gives 0.
float AudioSource::time() const {
    if (!clip_ || main_.clip != clip_) return 0.0f;
    return static_cast<float>(main_.position / clip_->frequency());
}

void AudioSource::SetTime(float seconds) {
    if (!clip_ || !std::isfinite(seconds)) return;
    SetTimeSamples(static_cast<int>(std::floor(static_cast<double>(seconds) * clip_->frequency())));
}

int AudioSource::timeSamples() const {
    if (!clip_ || main_.clip != clip_) return 0;
    return static_cast<int>(main_.position);
}

void AudioSource::SetTimeSamples(int samples) {
    if (!clip_) return;
    main_.clip = clip_;
    // Keeps the position on a real frame: 250 in a 100-frame clip becomes 99. An empty clip has an
    // upper bound of -1, which the outer fmax lifts to 0.
    main_.position = std::fmax(0.0, std::fmin(samples, clip_->samples() - 1));
}

float AudioSource::EffectiveVolume() const {
    return mute ? 0.0f : Clamp01(volume) * AudioListener::volume();
}

bool AudioSource::MixInto(std::span<float> block, int channels, int frequency, double blockStart) {
    if (paused_) return false;
    const float gain = EffectiveVolume();
    const float p = ClampPitch(pitch);
    bool audible = false;
    if (playing_ && main_.clip) {
        main_.loop = loop;  // read live, as volume and pitch are
        // Mixed even at zero gain, because a muted voice must still advance and end on time.
        const int played = AudioMixer::MixVoice(
            main_, gain, AudioMixer::Step(main_.clip->frequency(), frequency, p), block, channels);
        audible = played > 0 && gain > 0.0f;
        if (main_.finished()) {
            // The end is timed inside the block: 441 frames played at 44100 from a block start of
            // 2.0 report 2.01.
            AudioSystem::ReportStop(main_.playId, blockStart + static_cast<double>(played) / frequency,
                                    AudioStopReason::Ended);
            playing_ = false;
            main_.position = 0.0;
        }
    }
    for (AudioVoice& v : oneShots_) {
        const float g = gain * v.volumeScale;
        const int played =
            AudioMixer::MixVoice(v, g, AudioMixer::Step(v.clip->frequency(), frequency, p), block, channels);
        audible |= played > 0 && g > 0.0f;
        if (v.finished())
            AudioSystem::ReportStop(v.playId, blockStart + static_cast<double>(played) / frequency,
                                    AudioStopReason::Ended);
    }
    // Removed after the loop, since erasing inside it would invalidate the iteration, and before
    // the next block, so an end is reported once.
    std::erase_if(oneShots_, [](const AudioVoice& v) { return v.finished(); });
    return audible;
}

void AudioSource::OnEnable() {
    AudioSystem::Register(this);
    registered_ = true;
    if (playOnAwake && clip_) Play();
}

// Stops are reported while the source is still registered; clearing registered_ keeps the
// destructor from unregistering again.
void AudioSource::OnDisable() {
    Stop();
    AudioSystem::Unregister(this);
    registered_ = false;
}

}  // namespace th
