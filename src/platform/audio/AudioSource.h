#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioPlayRecord.h"
#include "platform/audio/AudioVoice.h"
#include "platform/core/Behaviour.h"

namespace th {

// Plays a clip on its game object, mixed by the AudioSystem. Volume, pitch, loop and mute are read
// live while the clip plays. A source only plays while it is active and enabled; switching it off
// or destroying it stops it. Instantiate copies the settings and the clip, not the playback.
class AudioSource : public Behaviour {
public:
    float volume = 1.0f;  // [0, 1]
    float pitch = 1.0f;   // playback speed, (0, 3]
    bool loop = false;
    bool mute = false;  // keeps playing (time goes on), silently
    // Play the clip whenever the source becomes active and enabled.
    bool playOnAwake = true;

    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A different clip stops what is playing.
    void SetClip(std::shared_ptr<AudioClip> clip);

    // Starts the clip from its beginning (restarting it if it was playing or paused). Logs a
    // warning on a disabled source; does nothing without a clip.
    void Play();
    // Stops the clip and every one-shot; the time goes back to zero.
    void Stop();
    // Holds the clip and the one-shots where they are; UnPause goes on from there.
    void Pause();
    void UnPause();
    // Plays another clip over whatever this source plays, at volume * volumeScale, without
    // touching the main clip. Stop ends it too.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

    // The main clip is playing (not paused, not ended); one-shots do not count.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }
    bool isPlayingAnything() const { return !paused_ && (playing_ || !oneShots_.empty()); }

    // Playback position of the main clip in seconds / in sample frames; setting it seeks a clip
    // that plays (Play itself always starts at zero).
    float time() const;
    void SetTime(float seconds);
    int timeSamples() const;
    void SetTimeSamples(int samples);

    // Mixer: adds this source's voices to an interleaved block starting at `blockStart` (unscaled
    // seconds) and advances them; reports clips that ended. Returns true when it made sound.
    bool MixInto(std::span<float> block, int channels, int frequency, double blockStart);

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool receivesUpdates() const override { return false; }

private:
    AudioPlayRecord RecordFor(const AudioClip& clip, bool oneShot, float volumeScale) const;
    void StopVoice(AudioVoice& voice, AudioStopReason reason);
    float EffectiveVolume() const;

    std::shared_ptr<AudioClip> clip_;
    AudioVoice main_;
    std::vector<AudioVoice> oneShots_;
    bool playing_ = false;
    bool paused_ = false;
    bool registered_ = false;
};

}  // namespace th
