/*
 * Turns the engine's unscaled time into blocks of mixed sound. Once per frame MixToNow works out
 * how many sample frames are due and sends them through MixBlock, where the registered sources add
 * into one shared buffer that is then clamped and submitted to the backend. Plays and stops are
 * reported to the same backend. Everything shares the state behind S(), whose first use installs
 * the frame and reset hooks.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/time/Time.h"

namespace th {

namespace {

struct AudioState {
    std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
    // Not owned. MixBlock dereferences each entry, so a source must unregister before it is
    // destroyed.
    std::vector<AudioSource*> sources;
    std::vector<float> block;
    // The mix clock: `baseTime` plus `frames` at `frequency`; restarted when the format changes.
    double baseTime = 0.0;
    std::int64_t frames = 0;
    int frequency = 44100;
    int channels = 2;
    std::int64_t nextPlayId = 0;

    double mixed() const { return baseTime + static_cast<double>(frames) / frequency; }

    // Carries the mixed time over to a new format. mixed() has to be read first, because it
    // divides by the old frequency: 22050 frames at 44100 are 0.5 s, but would read as about 0.46
    // s at 48000.
    void Rebase() {
        baseTime = mixed();
        frames = 0;
        frequency = std::max(1, backend->outputFrequency());
        channels = std::max(1, backend->outputChannels());
    }

    // Unlike Rebase, sends the mixed time back to zero.
    void ResetClock() {
        baseTime = 0.0;
        frames = 0;
        frequency = std::max(1, backend->outputFrequency());
        channels = std::max(1, backend->outputChannels());
    }
};

// Never destroyed: sources still alive at exit unregister from it while the engine tears down.
AudioState& S() {
    static AudioState* state = [] {
        auto* s = new AudioState();
        Engine::AddFrameHook(Engine::Phase::EarlyUpdate, &AudioSystem::MixToNow, true);
        // The backend object and nextPlayId outlive a reset, so play ids do not start over. The
        // clock is reset after OnReset and so reads the format the backend has by then.
        Engine::AddResetHook([] {
            AudioState& st = S();
            st.sources.clear();
            st.backend->OnReset();
            st.ResetClock();
            AudioListener::SetVolume(1.0f);
            AudioListener::SetPause(false);
        });
        return s;
    }();
    return *state;
}

// Frames mixed and handed over at a time.
constexpr std::int64_t kMaxBlockFrames = 4096;

void MixBlock(AudioState& s, int frames, double blockStart) {
    // Sources add to the block, so it must start at zero.
    s.block.assign(static_cast<size_t>(frames) * static_cast<size_t>(s.channels), 0.0f);
    bool audible = false;
    // While the listener is paused the sources are not advanced, yet a silent block is still
    // submitted and the mix clock moves on.
    if (!AudioListener::pause()) {
        // The |= does not short-circuit, so sources after the first audible one still mix and
        // advance. The list must not change during this loop.
        for (AudioSource* source : s.sources)
            audible |= source->MixInto(s.block, s.channels, s.frequency, blockStart);
        AudioMixer::Clamp(s.block);
    }
    s.backend->Submit(s.block, frames, audible);
}

}  // namespace

NullAudioBackend& AudioSystem::UseNullBackend() {
    auto backend = std::make_unique<NullAudioBackend>();
    NullAudioBackend& ref = *backend;
    UseBackend(std::move(backend));
    return ref;
}

void AudioSystem::UseBackend(std::unique_ptr<AudioBackend> backend) {
    AudioState& s = S();
    // Keeps the backend pointer non-null, which the other methods rely on when they dereference it
    // unchecked.
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    s.backend = std::move(backend);
    s.Rebase();
}

AudioBackend& AudioSystem::backend() {
    return *S().backend;
}

NullAudioBackend* AudioSystem::nullBackend() {
    return dynamic_cast<NullAudioBackend*>(S().backend.get());
}

void AudioSystem::Shutdown() {
    UseBackend(nullptr);
}

void AudioSystem::MixToNow() {
    AudioState& s = S();
    // Has to precede the target calculation, which uses both baseTime and frequency.
    if (s.frequency != s.backend->outputFrequency() || s.channels != s.backend->outputChannels()) s.Rebase();
    const double target = Time::unscaledTimeAsDouble() - s.baseTime;
    // Rounds the total since baseTime rather than each step, so errors do not add up. Steps of
    // 0.0333 s at 44100 give targets 1469 and 2937, hence blocks of 1469 and 1468 frames.
    const std::int64_t targetFrames = std::llround(target * s.frequency);
    const std::int64_t count = targetFrames - s.frames;
    if (count <= 0) return;
    // After a long frame (a load, a stall) the time to catch up is mixed in short blocks, so the
    // block stays small; more than 2^24 frames behind and the oldest part is skipped unmixed.
    std::int64_t left = std::min<std::int64_t>(count, 1 << 24);
    // With 20,000,000 frames due, left is 16,777,216 and mixing starts 3,222,784 frames later.
    std::int64_t start = s.frames + (count - left);
    while (left > 0) {
        // 10,000 frames go out as 4096, 4096 and 1808.
        const int frames = static_cast<int>(std::min<std::int64_t>(left, kMaxBlockFrames));
        MixBlock(s, frames, s.baseTime + static_cast<double>(start) / s.frequency);
        start += frames;
        left -= frames;
    }
    // Adds count, not the mixed part alone; otherwise skipped frames would fall due again on the
    // next call.
    s.frames += count;
}

double AudioSystem::mixedTime() {
    return S().mixed();
}

int AudioSystem::playingSourceCount() {
    const AudioState& s = S();
    return static_cast<int>(std::count_if(s.sources.begin(), s.sources.end(),
                                          [](const AudioSource* a) { return a->isPlayingAnything(); }));
}

void AudioSystem::Register(AudioSource* source) {
    AudioState& s = S();
    // A source listed twice would be mixed twice per block and advance at double speed.
    if (std::find(s.sources.begin(), s.sources.end(), source) == s.sources.end()) s.sources.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
    std::erase(S().sources, source);
}

std::int64_t AudioSystem::ReportPlay(AudioPlayRecord record) {
    AudioState& s = S();
    // Incremented first, so ids start at 1 and never equal a voice's default playId of 0.
    record.id = ++s.nextPlayId;
    record.startTime = now();
    s.backend->OnPlay(record);
    return record.id;
}

void AudioSystem::ReportStop(std::int64_t id, double time, AudioStopReason reason) {
    S().backend->OnStop(id, time, reason);
}

double AudioSystem::now() {
    return Time::unscaledTimeAsDouble();
}

}  // namespace th
