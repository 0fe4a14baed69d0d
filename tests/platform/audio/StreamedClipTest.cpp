#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/Mp3Stream.h"
#include "platform/log/LogCapture.h"
#include "platform/storage/File.h"

namespace th {
namespace {

std::filesystem::path ShippedAudioFolder() {
    const char* root = std::getenv("TH_ASSETS_DIR");
    return std::filesystem::path(root ? root : "assets") / "StreamingAssets" / "Audio";
}

std::filesystem::path Tune() {
    return ShippedAudioFolder() / "关卡背景音乐.mp3";
}

std::filesystem::path FixtureFile(const char* name) {
    return std::filesystem::path(TH_AUDIO_FIXTURES) / name;
}

std::vector<std::uint8_t> ReadOrEmpty(const std::filesystem::path& path) {
    std::optional<std::vector<std::uint8_t>> bytes = File::ReadAllBytes(path);
    return bytes ? *bytes : std::vector<std::uint8_t>{};
}

struct ClipPair {
    std::shared_ptr<AudioClip> decoded;
    std::shared_ptr<AudioClip> streamed;
};

ClipPair LoadBothWays(const std::vector<std::uint8_t>& bytes) {
    AudioClipResult decoded = AudioClip::Load("tune", bytes, AudioType::MPEG);
    AudioClipResult streamed = AudioClip::Load("tune", bytes, AudioType::MPEG, AudioClipLoadType::Streaming);
    EXPECT_TRUE(decoded) << decoded.error;
    EXPECT_TRUE(streamed) << streamed.error;
    return {decoded.clip, streamed.clip};
}

// The first index where the two differ, or -1 when they are the same (sizes included).
long FirstDifference(const std::vector<float>& a, const std::vector<float>& b) {
    const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (ia == a.end() && ib == b.end()) return -1;
    return static_cast<long>(ia - a.begin());
}

bool Audible(const std::vector<float>& v) {
    return std::any_of(v.begin(), v.end(), [](float x) { return x != 0.0f; });
}

class StreamedClipTest : public test::AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        if (!Mp3Stream::available()) GTEST_SKIP() << "this build decodes MP3 whole";
    }
};

// Every MP3 the game ships, and the stereo fixture: the same clip, sample for sample, whether it
// was decoded on load or is decoded from its bytes when read.
TEST_F(StreamedClipTest, EveryShippedSoundReadsTheSameStreamedAsDecoded) {
    std::vector<std::filesystem::path> files = {FixtureFile("tone_stereo_22k.mp3")};
    for (const auto& entry : std::filesystem::directory_iterator(ShippedAudioFolder()))
        if (entry.path().extension() == ".mp3") files.push_back(entry.path());
    ASSERT_GE(files.size(), 10u);
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        ClipPair c = LoadBothWays(ReadOrEmpty(file));
        ASSERT_TRUE(c.decoded && c.streamed);
        EXPECT_EQ(c.decoded->loadType(), AudioClipLoadType::DecompressOnLoad);
        EXPECT_EQ(c.streamed->loadType(), AudioClipLoadType::Streaming);
        EXPECT_TRUE(c.streamed->pcm16Data().empty() && c.streamed->floatData().empty());
        EXPECT_EQ(c.streamed->samples(), c.decoded->samples());
        EXPECT_EQ(c.streamed->channels(), c.decoded->channels());
        EXPECT_EQ(c.streamed->frequency(), c.decoded->frequency());
        EXPECT_EQ(c.streamed->length(), c.decoded->length());
        EXPECT_EQ(FirstDifference(c.streamed->floatSamples(), c.decoded->floatSamples()), -1);
        // A read from part-way seeks there; what runs past the end is silence.
        const int from = c.decoded->samples() * 2 / 3;
        std::vector<float> a(5000 * static_cast<size_t>(c.decoded->channels()), 1.0f);
        std::vector<float> b = a;
        ASSERT_TRUE(c.decoded->GetData(a, from));
        ASSERT_TRUE(c.streamed->GetData(b, from));
        EXPECT_EQ(FirstDifference(a, b), -1);
        EXPECT_FALSE(c.streamed->GetData(b, c.decoded->samples() + 1));
        std::vector<float> oddA(7, 1.0f);  // part of a stereo frame at the end
        std::vector<float> oddB = oddA;
        ASSERT_TRUE(c.decoded->GetData(oddA, 3));
        ASSERT_TRUE(c.streamed->GetData(oddB, 3));
        EXPECT_EQ(FirstDifference(oddA, oddB), -1);
    }
}

TEST_F(StreamedClipTest, WritingIntoAStreamedClipKeepsItInMemory) {
    ClipPair c = LoadBothWays(ReadOrEmpty(FixtureFile("tone_stereo_22k.mp3")));
    ASSERT_TRUE(c.streamed);
    const float written[] = {0.25f, -0.5f};
    ASSERT_TRUE(c.streamed->SetData(written, 100));
    EXPECT_FALSE(c.streamed->streamed());
    ASSERT_TRUE(c.decoded->SetData(written, 100));
    EXPECT_EQ(FirstDifference(c.streamed->floatSamples(), c.decoded->floatSamples()), -1);
}

// A looping tune through the mixer and the recording backend, both ways: across the loop point,
// after a time set on the source, after Play again and after a pause.
TEST_F(StreamedClipTest, ALoopingTuneSoundsTheSameStreamedAsDecoded) {
    backend().SetCaptureOutput(true);
    const struct {
        const char* label;
        std::filesystem::path file;
        float pitch;
    } cases[] = {
        {"shipped tune (mono 44.1 kHz) a little fast", Tune(), 1.25f},
        {"stereo 22.05 kHz resampled", FixtureFile("tone_stereo_22k.mp3"), 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ClipPair clips = LoadBothWays(ReadOrEmpty(c.file));
        ASSERT_TRUE(clips.decoded && clips.streamed);
        auto play = [&](const std::shared_ptr<AudioClip>& clip) {
            backend().Clear();
            AudioSource* s = NewSource("Music", clip);
            s->loop = true;
            s->pitch = c.pitch;
            s->Play();
            Frames(20);
            s->SetTime(clip->length() - 0.2f);  // the loop point comes in this run
            Frames(30);
            EXPECT_LT(s->time(), 0.5f) << "went round";
            s->SetTime(clip->length() * 0.37f);
            Frames(20);
            s->Pause();
            Frames(5);
            s->UnPause();
            Frames(10);
            s->Play();
            Frames(20);
            std::vector<float> out = backend().capturedOutput();
            Object::DestroyImmediate(s->gameObject());
            return out;
        };
        const std::vector<float> decoded = play(clips.decoded);
        const std::vector<float> streamed = play(clips.streamed);
        ASSERT_EQ(decoded.size(), 105u * 735u * 2u);
        EXPECT_TRUE(Audible(decoded));
        EXPECT_EQ(FirstDifference(streamed, decoded), -1);
    }
}

// The mixer's view: a streamed voice decodes a few thousand frames at a time, seeks when the read
// position jumps (the loop back to the start, a new position) and sounds the same however the
// blocks are cut.
TEST_F(StreamedClipTest, AStreamedVoiceDecodesASmallWindowAndSeeksOnJumps) {
    ClipPair c = LoadBothWays(ReadOrEmpty(Tune()));
    ASSERT_TRUE(c.decoded && c.streamed);
    const double n = c.decoded->samples();
    const double step = AudioMixer::Step(c.decoded->frequency(), 48000, 1.1f);
    AudioVoice whole{.clip = c.decoded, .position = n - 30000.5, .loop = true};
    AudioVoice streamed{.clip = c.streamed, .position = n - 30000.5, .loop = true};
    std::vector<float> one(2 * 60000, 0.0f);
    std::vector<float> cut(one.size(), 0.0f);
    for (size_t at = 0, len = 1; at < cut.size() / 2; at += len, len = len * 7 % 4099 + 1) {
        len = std::min(len, cut.size() / 2 - at);
        AudioMixer::MixVoice(whole, 0.8f, step, std::span<float>(one).subspan(at * 2, len * 2), 2);
        AudioMixer::MixVoice(streamed, 0.8f, step, std::span<float>(cut).subspan(at * 2, len * 2), 2);
        EXPECT_LE(streamed.stream.windowFrames(), AudioStreamWindow::kFrames);
    }
    EXPECT_EQ(FirstDifference(cut, one), -1);
    EXPECT_EQ(streamed.position, whole.position);
    EXPECT_EQ(streamed.stream.seeks(), 2) << "to where it started, and back to the start at the loop";

    // A jump forward seeks once and plays what is there.
    streamed.position = whole.position = n * 0.5;
    std::fill(one.begin(), one.end(), 0.0f);
    std::fill(cut.begin(), cut.end(), 0.0f);
    AudioMixer::MixVoice(whole, 1.0f, step, one, 2);
    AudioMixer::MixVoice(streamed, 1.0f, step, cut, 2);
    EXPECT_EQ(FirstDifference(cut, one), -1);
    EXPECT_EQ(streamed.stream.seeks(), 3);
}

// Bytes the player's copy lost part-way: the stream plays what a whole decode keeps, then silence
// to the length the file announced, round and round, with one log line and no crash.
TEST_F(StreamedClipTest, ADamagedStreamPlaysSilenceFromTheDamageAndLogsOnce) {
    const std::vector<std::uint8_t> tune = ReadOrEmpty(Tune());
    ASSERT_FALSE(tune.empty());
    std::vector<std::uint8_t> zeroed = tune;
    std::fill(zeroed.begin() + 90000, zeroed.begin() + 110000, 0);
    std::vector<std::uint8_t> noise = tune;
    for (size_t i = 90000; i < 110000; ++i)
        noise[i] = static_cast<std::uint8_t>((i * 7919) >> 3);
    std::vector<std::uint8_t> cut(tune.begin(), tune.begin() + 100000);
    const struct {
        const char* label;
        const std::vector<std::uint8_t>& bytes;
    } cases[] = {{"zeroed", zeroed}, {"noise", noise}, {"cut short", cut}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture log;
        ClipPair clips = LoadBothWays(c.bytes);
        ASSERT_TRUE(clips.decoded && clips.streamed);
        const int kept = clips.decoded->samples();
        const int n = clips.streamed->samples();
        ASSERT_GT(n, kept) << "the info frame still tells the whole length";
        AudioVoice voice{.clip = clips.streamed, .loop = true};
        std::vector<float> out(static_cast<size_t>(n) * 2 + 1000, 0.0f);
        for (size_t at = 0; at < out.size(); at += 4096) {
            const size_t len = std::min<size_t>(4096, out.size() - at);
            AudioMixer::MixVoice(voice, 1.0f, 1.0, std::span<float>(out).subspan(at, len), 1);
        }
        const std::vector<float> before = clips.decoded->floatSamples();
        // Frame kept - 1 is blended with the first silent frame.
        EXPECT_EQ(FirstDifference(std::vector<float>(out.begin(), out.begin() + kept - 1),
                                  std::vector<float>(before.begin(), before.end() - 1)),
                  -1);
        EXPECT_FALSE(Audible(std::vector<float>(out.begin() + kept, out.begin() + n)));
        EXPECT_EQ(FirstDifference(std::vector<float>(out.begin() + n, out.begin() + n + kept - 1),
                                  std::vector<float>(before.begin(), before.end() - 1)),
                  -1)
            << "the second time round plays the good part again";
        const std::vector<std::string> errors = log.messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("'tune' cannot be streamed from frame " + std::to_string(kept)),
                  std::string::npos)
            << errors[0];
    }

    // An info frame that claims more frames than the bytes could hold is not believed: the frames
    // are counted.
    std::vector<std::uint8_t> boastful = tune;
    const auto info = std::search(boastful.begin(), boastful.end(), std::begin("Info"), std::end("Info") - 1);
    ASSERT_NE(info, boastful.end());
    std::fill(info + 8, info + 12, 0x7F);
    AudioClipResult counted =
        AudioClip::Load("tune", boastful, AudioType::MPEG, AudioClipLoadType::Streaming);
    ASSERT_TRUE(counted) << counted.error;
    // (without the info frame's gapless figures the encoder's padding stays: under two MPEG frames)
    EXPECT_NEAR(counted.clip->samples(), 24 * 44100, 2 * 1152);

    // Bytes without a frame to play do not load at all.
    const std::vector<std::uint8_t> text(300, 'x');
    AudioClipResult none = AudioClip::Load("x", text, AudioType::MPEG, AudioClipLoadType::Streaming);
    EXPECT_FALSE(none);
    EXPECT_FALSE(none.error.empty());
}

}  // namespace
}  // namespace th
