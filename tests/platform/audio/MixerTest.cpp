/*
 * Checks mixed sound sample by sample, at two levels. Some tests play AudioSource objects, step
 * the engine with Frames and read what the recording backend captured; others call
 * AudioMixer::MixVoice on a bare AudioVoice, whose position carries over from one call to the
 * next. Output is interleaved stereo at 44.1 kHz, so one engine frame of 1/60 s yields 735 output
 * frames, the unit behind most indices here. Capture must be switched on before anything plays,
 * and a test that swaps the backend has to do so again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "AudioTestSupport.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"

namespace th {
namespace {

class MixerTest : public test::AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        backend().SetCaptureOutput(true);
    }
    // Interleaved stereo frame `i` of what was mixed so far.
    float Left(size_t frame) const { return out()[frame * 2]; }
    float Right(size_t frame) const { return out()[frame * 2 + 1]; }
    // Looks the backend up on each call, so it reads whichever recording backend is installed at
    // that moment.
    const std::vector<float>& out() const { return AudioSystem::nullBackend()->capturedOutput(); }
    // A mono saw-like wave, so every frame differs from its neighbours.
    static std::shared_ptr<AudioClip> Wave(int frames, int frequency) {
        // Steps of 37 modulo 200 visit 200 different levels before repeating: -0.5, -0.315, -0.13
        // and so on. A frame skipped or played twice therefore shows up in the samples.
        auto clip = AudioClip::Create("wave", frames, 1, frequency);
        std::vector<float> data;
        for (int i = 0; i < frames; ++i)
            data.push_back(static_cast<float>((i * 37) % 200) / 200.0f - 0.5f);
        clip->SetData(data, 0);
        return clip;
    }
};

TEST_F(MixerTest, SumsTwoSourcesDeterministically) {
    auto run = [this] {
        // Drops the earlier capture so that each run starts at output frame 0 and the two can be
        // compared whole.
        backend().Clear();
        AudioSource* a = NewSource("A", Constant("a", 0.25f, 44100));
        AudioSource* b = NewSource("B", Constant("b", 0.5f, 44100));
        b->volume = 0.5f;
        a->Play();
        Frames(2);
        b->Play();  // joins at t = 2/60
        Frames(2);
        std::vector<float> mixed = out();
        Object::DestroyImmediate(a->gameObject());
        Object::DestroyImmediate(b->gameObject());
        return mixed;
    };
    const std::vector<float> first = run();
    ASSERT_EQ(first.size(), 4u * 735u * 2u);
    // Left and Right read the live capture, which still holds the first run until run is called
    // again below.
    EXPECT_EQ(Left(0), 0.25f);
    EXPECT_EQ(Right(0), 0.25f);
    EXPECT_EQ(Left(2 * 735 - 1), 0.25f);
    EXPECT_EQ(Left(2 * 735), 0.5f);  // 0.25 + 0.5 * 0.5
    EXPECT_EQ(Right(4 * 735 - 1), 0.5f);
    EXPECT_EQ(run(), first);
}

TEST_F(MixerTest, ClampsTheSumAndScalesByVolume) {
    AudioSource* a = NewSource("A", Constant("a", 0.8f, 44100));
    AudioSource* b = NewSource("B", Constant("b", 0.8f, 44100));
    a->Play();
    b->Play();
    Frames(1);
    EXPECT_EQ(Left(0), 1.0f);
    b->volume = 0.25f;  // read live
    a->volume = -3.0f;  // out of range: silent, not inverted
    Frames(1);
    // The negative volume leaves a silent, so only b is heard: 0.8 * 0.25 = 0.2.
    EXPECT_EQ(Left(735), 0.2f);
    b->mute = true;
    AudioListener::SetVolume(0.5f);
    a->volume = 1.0f;
    Frames(1);
    // b is muted and the listener halves what is left: 0.8 * 1.0 * 0.5 = 0.4.
    EXPECT_EQ(Left(2 * 735), 0.4f);
    EXPECT_TRUE(b->isPlaying());  // muted sources keep their place
    EXPECT_NEAR(b->time(), 0.05, 1e-6);
}

TEST_F(MixerTest, ListenerPauseHoldsEverything) {
    AudioSource* a = NewSource("A", Constant("a", 0.5f, 44100));
    a->Play();
    Frames(3);
    AudioListener::SetPause(true);
    Frames(3);
    // The backend still receives frames while paused, filled with zeros. That is why the sound
    // resumes at output frame 6 * 735 although the source has only played three engine frames.
    EXPECT_EQ(Left(3 * 735), 0.0f);
    EXPECT_NEAR(a->time(), 0.05, 1e-6);
    AudioListener::SetPause(false);
    Frames(1);
    EXPECT_EQ(Left(6 * 735), 0.5f);
}

TEST_F(MixerTest, ResamplesAndMapsChannels) {
    // A 22.05 kHz stereo ramp played into 44.1 kHz stereo: every other output frame falls halfway
    // between two clip frames.
    auto stereo = AudioClip::Create("ramp", 100, 2, 22050);
    std::vector<float> ramp;
    for (int i = 0; i < 100; ++i) {
        ramp.push_back(0.01f * i);
        ramp.push_back(-0.01f * i);
    }
    stereo->SetData(ramp, 0);
    AudioVoice v{.clip = stereo};
    std::vector<float> block(2 * 8, 0.0f);
    // The step is 22050 / 44100 = 0.5 clip frames per output frame, so 8 output frames move the
    // position to 4.0. Output frame 7 sits at 3.5, between 0.03 and 0.04, hence 0.035 on the left
    // at index 14.
    EXPECT_EQ(AudioMixer::MixVoice(v, 1.0f, AudioMixer::Step(22050, 44100, 1.0f), block, 2), 8);
    EXPECT_FLOAT_EQ(block[0], 0.0f);
    EXPECT_FLOAT_EQ(block[2], 0.005f);
    EXPECT_FLOAT_EQ(block[3], -0.005f);
    EXPECT_FLOAT_EQ(block[14], 0.035f);
    EXPECT_DOUBLE_EQ(v.position, 4.0);

    // Stereo into mono averages; mono into stereo copies.
    std::vector<float> mono(4, 0.0f);
    // Clip frame 10 holds 0.1 left and -0.1 right, which average to 0. Taking just one side would
    // give a non-zero value.
    AudioVoice w{.clip = stereo, .position = 10.0};
    AudioMixer::MixVoice(w, 1.0f, 1.0, mono, 1);
    EXPECT_FLOAT_EQ(mono[0], 0.0f);
    auto single = Constant("m", 0.3f, 10);
    AudioVoice m{.clip = single};
    std::vector<float> two(4, 0.0f);
    AudioMixer::MixVoice(m, 1.0f, 1.0, two, 2);
    EXPECT_EQ(two, (std::vector<float>{0.3f, 0.3f, 0.3f, 0.3f}));
}

TEST_F(MixerTest, BlocksCutAnywhereGiveTheSameSound) {
    auto clip = Wave(1000, 32000);
    // About 0.943 clip frames per output frame. The 3000 output frames thus cover some 2830 clip
    // frames: the looping voice wraps twice, and the other one ends after about 1060.
    const double step = AudioMixer::Step(32000, 44100, 1.3f);
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        AudioVoice whole{.clip = clip, .loop = loop};
        std::vector<float> one(3000, 0.0f);
        const int playedWhole = AudioMixer::MixVoice(whole, 1.0f, step, one, 1);

        AudioVoice pieces{.clip = clip, .loop = loop};
        std::vector<float> cut(3000, 0.0f);
        int played = 0;
        // Block lengths run 1, 4, 13, 40, 24, 73 and so on, so the cuts fall at uneven places,
        // including around the loop point. The last block is shortened to fit the buffer.
        for (size_t at = 0, len = 1; at < cut.size(); at += len, len = len * 3 % 97 + 1) {
            len = std::min(len, cut.size() - at);
            played += AudioMixer::MixVoice(pieces, 1.0f, step, std::span<float>(cut).subspan(at, len), 1);
        }
        EXPECT_EQ(played, playedWhole);
        EXPECT_EQ(pieces.finished(), whole.finished());
        for (size_t i = 0; i < one.size(); ++i)
            ASSERT_NEAR(cut[i], one[i], 1e-6f) << "frame " << i;
    }
}

// The recording backend that also notes the longest block handed to it.
class BlockSizeBackend : public NullAudioBackend {
public:
    // Forwards to the base class so that capturing goes on working; only the length is noted here.
    void Submit(std::span<const float> interleaved, int frames, bool audible) override {
        longest = std::max(longest, frames);
        NullAudioBackend::Submit(interleaved, frames, audible);
    }
    int longest = 0;
};

TEST_F(MixerTest, ALongFrameIsMixedInShortBlocksThatSoundTheSame) {
    auto clip = Wave(5000, 44100);
    auto play = [&](bool longFrame) {
        auto recorder = std::make_unique<BlockSizeBackend>();
        // Taken before the pointer is moved into AudioSystem, since the recorder is still needed
        // for reading afterwards.
        BlockSizeBackend& rec = *recorder;
        rec.SetCaptureOutput(true);
        AudioSystem::UseBackend(std::move(recorder));
        AudioSource* s = NewSource("Tune", clip);
        s->loop = true;
        s->Play();
        if (longFrame) {
            // 12 steps of 0.25 s make 3 s, the same stretch as 180 frames at 60 a second, so the
            // two captures should match in size.
            for (int i = 0; i < 12; ++i)
                Engine::Step(0.25);  // a load or a stall: a quarter second a frame
        } else {
            Frames(180);
        }
        Object::DestroyImmediate(s->gameObject());
        // make_pair copies the capture, which matters because the next call installs another
        // backend in place of this one.
        return std::make_pair(rec.capturedOutput(), rec.longest);
    };
    const auto [steady, steadyLongest] = play(false);
    Engine::Reset();
    const auto [stalled, stalledLongest] = play(true);
    EXPECT_EQ(stalled.size(), 3u * 44100u * 2u);
    // A quarter second is 11025 frames, so each long step has to be split into at least three
    // blocks to stay within this limit.
    EXPECT_LE(stalledLongest, 4096);
    ASSERT_EQ(stalled.size(), steady.size());
    for (size_t i = 0; i < steady.size(); ++i)
        ASSERT_NEAR(stalled[i], steady[i], 1e-6f) << "sample " << i;
}

TEST_F(MixerTest, NonLoopingVoiceStopsInsideTheBlock) {
    auto clip = Constant("short", 0.5f, 10);
    AudioVoice v{.clip = clip, .position = 6.0};
    std::vector<float> block(8, 0.0f);
    // From position 6 a ten-frame clip has 4 frames left. The return value counts the frames
    // played, not the block size, and the rest of the block stays untouched.
    EXPECT_EQ(AudioMixer::MixVoice(v, 1.0f, 1.0, block, 1), 4);
    EXPECT_TRUE(v.finished());
    EXPECT_EQ(block, (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0}));
    EXPECT_EQ(AudioMixer::MixVoice(v, 1.0f, 1.0, block, 1), 0);

    // Twice the pitch: ten frames are gone in five.
    AudioVoice fast{.clip = clip};
    std::vector<float> f(8, 0.0f);
    // Positions 0, 2, 4, 6 and 8 are played, and the next one, 10, is past the end.
    EXPECT_EQ(AudioMixer::MixVoice(fast, 1.0f, AudioMixer::Step(44100, 44100, 2.0f), f, 1), 5);
}

}  // namespace
}  // namespace th
