#include "platform/audio/AudioMixer.h"

#include <cmath>
#include <cstdint>

namespace th {

namespace {

// The clip channel that feeds output channel `c`: mono feeds every output, extra outputs repeat
// the clip's channels.
int SourceChannel(int c, int clipChannels) {
    return c % clipChannels;
}

inline float ToFloat(float v) {
    return v;
}
inline float ToFloat(std::int16_t v) {
    return static_cast<float>(v) * (1.0f / 32768.0f);
}

// Frames of a clip in memory, floats or 16-bit.
template <class Sample>
struct MemoryFrames {
    const Sample* data;
    size_t channels;
    void At(int i, int next, const Sample*& a, const Sample*& b) const {
        a = data + static_cast<size_t>(i) * channels;
        b = data + static_cast<size_t>(next) * channels;
    }
};

// Adds `played` frames of the clip's samples, read from `start` on in steps of `step` with linear
// interpolation, into the interleaved output. `frames` hands out frame i and the one after it: from
// memory, or from a stream's decoded window (the same values either way, so the same sound).
template <class Sample, class Frames>
void AddFrames(Frames& frames, const AudioClip& clip, bool loop, double start, double step, int played,
               float gain, std::span<float> out, int outChannels) {
    const double n = clip.samples();
    const int cc = clip.channels();
    const bool mono = cc == 1;
    for (int k = 0; k < played; ++k) {
        double p = start + k * step;
        if (p >= n) p = std::fmod(p, n);
        const int i = static_cast<int>(p);
        const float frac = static_cast<float>(p - i);
        int next = i + 1;
        if (next >= clip.samples()) next = loop ? 0 : i;
        const Sample* a = nullptr;
        const Sample* b = nullptr;
        frames.At(i, next, a, b);
        float* o = out.data() + static_cast<size_t>(k) * static_cast<size_t>(outChannels);
        if (mono) {
            const float a0 = ToFloat(a[0]);
            const float v = (a0 + (ToFloat(b[0]) - a0) * frac) * gain;
            for (int c = 0; c < outChannels; ++c)
                o[c] += v;
        } else if (outChannels == 1) {
            float sum = 0.0f;
            for (int c = 0; c < cc; ++c)
                sum += ToFloat(a[c]) + (ToFloat(b[c]) - ToFloat(a[c])) * frac;
            o[0] += sum / static_cast<float>(cc) * gain;
        } else {
            for (int c = 0; c < outChannels; ++c) {
                const int s = SourceChannel(c, cc);
                o[c] += (ToFloat(a[s]) + (ToFloat(b[s]) - ToFloat(a[s])) * frac) * gain;
            }
        }
    }
}

// Plays the voice's clip from wherever it holds its sound.
void AddClipFrames(AudioVoice& voice, const AudioClip& clip, double start, double step, int played,
                   float gain, std::span<float> out, int outChannels) {
    const auto cc = static_cast<size_t>(clip.channels());
    if (clip.streamed()) {
        voice.stream.Bind(clip);
        AddFrames<std::int16_t>(voice.stream, clip, voice.loop, start, step, played, gain, out, outChannels);
    } else if (clip.sixteenBit()) {
        MemoryFrames<std::int16_t> frames{clip.pcm16Data().data(), cc};
        AddFrames<std::int16_t>(frames, clip, voice.loop, start, step, played, gain, out, outChannels);
    } else {
        MemoryFrames<float> frames{clip.floatData().data(), cc};
        AddFrames<float>(frames, clip, voice.loop, start, step, played, gain, out, outChannels);
    }
}

}  // namespace

double AudioMixer::Step(int clipFrequency, int outputFrequency, float pitch) {
    if (outputFrequency <= 0 || clipFrequency <= 0) return 0.0;
    const double p = std::isfinite(pitch) && pitch > 0.0f ? pitch : 0.0;
    return p * static_cast<double>(clipFrequency) / static_cast<double>(outputFrequency);
}

int AudioMixer::MixVoice(AudioVoice& voice, float gain, double step, std::span<float> out, int outChannels) {
    if (outChannels <= 0) return 0;
    const int frames = static_cast<int>(out.size() / static_cast<size_t>(outChannels));
    const AudioClip* clip = voice.clip.get();
    if (!clip || clip->samples() == 0) return 0;
    const double n = clip->samples();
    const double start = voice.position;

    // A non-looping voice plays the frames whose read position is still inside the clip.
    int played = frames;
    if (!voice.loop) {
        if (start >= n) return 0;
        if (step > 0.0) {
            const double left = std::ceil((n - start) / step);
            if (left < static_cast<double>(frames)) played = static_cast<int>(left);
            // Rounding at the boundary: the last counted frame must still read inside the clip.
            while (played > 0 && start + (played - 1) * step >= n)
                --played;
        }
    }

    if (gain != 0.0f) AddClipFrames(voice, *clip, start, step, played, gain, out, outChannels);

    double end = start + static_cast<double>(played) * step;
    if (voice.loop && end >= n) end = std::fmod(end, n);
    voice.position = played < frames ? n : end;
    return played;
}

void AudioMixer::Clamp(std::span<float> block) {
    for (float& v : block)
        v = std::isnan(v) ? 0.0f : (v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v));
}

}  // namespace th
