/*
 * Feeds WAV and MP3 bytes to the decoders and to AudioClip, then compares the samples, formats and
 * error texts that come back. WAV input is mostly assembled in memory by WavBytes, so single
 * header fields can be spoiled, while MP3 input is read from a fixture file with a WAV of the same
 * tone as the yardstick. Decoder tests inspect a DecodedAudio directly; clip tests go through
 * Load, LoadFile or Create and so also cover how the format is chosen. Samples are interleaved
 * throughout, but offsets into a clip count frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "WavBytes.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/Mp3Decoder.h"
#include "platform/audio/WavDecoder.h"
#include "platform/log/Debug.h"
#include "platform/storage/File.h"

namespace th {
namespace {

using test::WavBytes;

// Takes ints so that characters and numbers can mix in one list; each value keeps only its low
// eight bits.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values)
        out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

// Copies the values in the machine's own byte order, which equals the little-endian order of WAV
// data on little-endian machines. T must be a plain number type, as the bytes are taken by memcpy.
template <class T>
std::vector<std::uint8_t> RawOf(const std::vector<T>& values) {
    std::vector<std::uint8_t> out(values.size() * sizeof(T));
    std::memcpy(out.data(), values.data(), out.size());
    return out;
}

// The expected samples are interleaved, and the expected channel count is read back from the wav
// member, so a stereo case needs no extra field.
struct WavCase {
    const char* label;
    WavBytes wav;
    std::vector<float> expected;
};

// Every sample layout the decoder reads, each with values at the edges of its range.
TEST(WavDecodeTest, DecodesEveryPcmAndFloatLayout) {
    // 8-bit WAV samples are unsigned with silence at 128, so 64 gives (64 - 128) / 128 = -0.5. The
    // wider PCM layouts are signed.
    WavBytes pcm8{.bits = 8, .data = Bytes({0, 128, 255, 64})};
    WavBytes pcm16{.data = Bytes({0x00, 0x80, 0x00, 0x00, 0xFF, 0x7F, 0x00, 0x40})};
    // Three bytes a sample, lowest first: 00 00 C0 is 0xC00000, which is -4194304 once the sign is
    // extended, and dividing by 8388608 gives -0.5. Without the sign extension it would come out
    // as 1.5.
    WavBytes pcm24{.bits = 24, .data = Bytes({0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0xC0})};
    WavBytes pcm32{.bits = 32, .data = RawOf(std::vector<std::int32_t>{INT32_MIN, 0, 1 << 30})};
    // NaN fails every ordered comparison, so clamping alone need not remove it; it needs a rule of
    // its own, and the expected result is 0.
    WavBytes f32{.format = 3, .bits = 32, .data = RawOf(std::vector<float>{-0.25f, 0.75f, 2.0f, NAN})};
    WavBytes f64{.format = 3, .bits = 64, .data = RawOf(std::vector<double>{0.125, -1.0})};
    // An extensible header keeps the real sample format in its extension, so the decoder has to
    // look past the outer format tag. The four bytes are one stereo frame, 0x4000 left and 0xC000
    // right.
    WavBytes ext{.channels = 2, .extensible = true, .data = Bytes({0x00, 0x40, 0x00, 0xC0})};
    WavBytes padded = pcm16;
    // RIFF pads an odd-sized chunk to an even length, so after the three LIST bytes the next
    // header starts one byte later than the size says. The empty junk chunk checks that a size of
    // zero still moves the reader on.
    padded.extraChunks = {{"LIST", Bytes({1, 2, 3})}, {"junk", {}}};

    const WavCase cases[] = {
        {"8-bit", pcm8, {-1.0f, 0.0f, 127.0f / 128.0f, -0.5f}},
        {"16-bit", pcm16, {-1.0f, 0.0f, 32767.0f / 32768.0f, 0.5f}},
        {"24-bit", pcm24, {-1.0f, 8388607.0f / 8388608.0f, -0.5f}},
        {"32-bit", pcm32, {-1.0f, 0.0f, 0.5f}},
        {"float32 (out of range clamped, NaN silenced)", f32, {-0.25f, 0.75f, 1.0f, 0.0f}},
        {"float64", f64, {0.125f, -1.0f}},
        {"extensible stereo", ext, {0.5f, -0.5f}},
        {"odd-sized chunk before data", padded, {-1.0f, 0.0f, 32767.0f / 32768.0f, 0.5f}},
    };
    for (const WavCase& c : cases) {
        SCOPED_TRACE(c.label);
        DecodedAudio d = WavDecoder::Decode(c.wav.Build());
        ASSERT_TRUE(d.ok()) << d.error;
        EXPECT_EQ(d.channels, c.wav.channels);
        // No case sets a frequency, so this is the rate WavBytes uses by default.
        EXPECT_EQ(d.frequency, 8000);
        // Must stop the test on a mismatch, because the loop below indexes both vectors by the
        // expected size.
        ASSERT_EQ(d.samples.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_FLOAT_EQ(d.samples[i], c.expected[i]) << "sample " << i;
    }
}

TEST(WavDecodeTest, CutsDataToWholeFramesThatArePresent) {
    // Stereo 16-bit declares 100 bytes but only 10 are there: two whole frames and a half.
    WavBytes w{
        .channels = 2, .data = Bytes({0, 0x40, 0, 0x40, 0, 0x20, 0, 0x20, 1, 1}), .declaredDataSize = 100};
    // A stereo 16-bit frame takes 4 bytes, so 10 bytes hold 10 / 4 = 2 frames. The trailing pair
    // 1, 1 would be a left sample without its right one and must not appear in the output.
    DecodedAudio d = WavDecoder::Decode(w.Build());
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(d.samples, (std::vector<float>{0.5f, 0.5f, 0.25f, 0.25f}));
}

TEST(WavDecodeTest, RejectsMalformedFilesWithAReason) {
    WavBytes good{.data = Bytes({0, 0})};
    std::vector<std::uint8_t> noData = good.Build();
    // 12 bytes of RIFF header, 8 of chunk header and 16 of format fields end at byte 36, just
    // before the data chunk would begin.
    noData.resize(12 + 8 + 16);  // RIFF header and fmt chunk only
    std::vector<std::uint8_t> noFmt =
        Bytes({'R', 'I', 'F', 'F', 20, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 2, 0, 0, 0, 0, 0});
    // Both the format and the bit depth are unusual here, yet the expected reason names the
    // format, so that is the complaint that must reach the caller.
    WavBytes adpcm{.format = 2, .bits = 4};
    WavBytes bits12{.bits = 12};
    WavBytes noChannels{.channels = 0};
    WavBytes zeroRate{.frequency = 0};
    // 16 bits is fine for PCM but not for float, so the depth has to be judged together with the
    // format.
    WavBytes float16{.format = 3, .bits = 16};

    const struct {
        const char* label;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "not a WAV file"},
        {"mp3 bytes", Bytes({'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0, 0, 0}), "not a WAV file"},
        {"no data chunk", noData, "no data chunk"},
        {"data before format", noFmt, "data comes before its format"},
        {"compressed", adpcm.Build(), "not PCM or float"},
        {"12-bit", bits12.Build(), "12 bits"},
        {"no channels", noChannels.Build(), "channel count 0"},
        {"zero rate", zeroRate.Build(), "sample rate is zero"},
        {"16-bit float", float16.Build(), "16 bits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        DecodedAudio d = WavDecoder::Decode(c.bytes);
        EXPECT_FALSE(d.ok());
        // Only a fragment of the message is matched, so the wording around it may change freely.
        EXPECT_NE(d.error.find(c.reason), std::string::npos) << d.error;
        EXPECT_TRUE(d.samples.empty());
    }
}

// TH_AUDIO_FIXTURES is a macro that must expand to the path of the folder holding the tone files.
std::filesystem::path Fixture(const char* name) {
    return std::filesystem::path(TH_AUDIO_FIXTURES) / name;
}

// The fixture pair was made by tools/sounds: the same half second of stereo as WAV and as MP3.
TEST(Mp3DecodeTest, DecodesToTheLengthThatWasEncoded) {
    AudioClipResult wav = AudioClip::LoadFile(Fixture("tone_stereo_22k.wav"));
    AudioClipResult mp3 = AudioClip::LoadFile(Fixture("tone_stereo_22k.mp3"));
    ASSERT_TRUE(wav) << wav.error;
    ASSERT_TRUE(mp3) << mp3.error;
    EXPECT_EQ(mp3.clip->name(), "tone_stereo_22k");
    EXPECT_EQ(mp3.clip->channels(), 2);
    EXPECT_EQ(mp3.clip->frequency(), 22050);
    EXPECT_EQ(mp3.clip->samples(), wav.clip->samples());  // gapless: no encoder padding left
    EXPECT_NEAR(mp3.clip->length(), 0.5f, 1e-6f);

    // Same sound: lossy, but close, and left and right not swapped.
    const std::vector<float> a = wav.clip->floatSamples();
    const std::vector<float> b = mp3.clip->floatSamples();
    double err = 0.0, power = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
        err += (a[i] - b[i]) * (a[i] - b[i]);
        power += a[i] * a[i];
    }
    // Error energy over signal energy: a ratio of 1/100 is 10 * log10(100) = 20 dB. Dividing by
    // the power makes the limit independent of how loud the tone is.
    EXPECT_LT(err / power, 0.01) << "signal-to-error below 20 dB";
}

// Clips keep MP3 sound at 16 bits: the samples of the float decode within one 16-bit step, and they
// play and read back as those samples.
TEST(Mp3DecodeTest, SixteenBitDecodeMatchesTheFloatDecode) {
    std::optional<std::vector<std::uint8_t>> bytes = File::ReadAllBytes(Fixture("tone_stereo_22k.mp3"));
    ASSERT_TRUE(bytes);
    // Passing false asks for float samples; the default fills pcm16 instead and leaves samples
    // empty, as checked below.
    DecodedAudio wide = Mp3Decoder::Decode(*bytes, false);
    DecodedAudio narrow = Mp3Decoder::Decode(*bytes);
    ASSERT_TRUE(wide.ok()) << wide.error;
    ASSERT_TRUE(narrow.ok()) << narrow.error;
    EXPECT_TRUE(narrow.samples.empty());
    ASSERT_EQ(narrow.pcm16.size(), wide.samples.size());
    float worst = 0.0f;
    for (size_t i = 0; i < wide.samples.size(); ++i)
        worst = std::max(worst, std::fabs(narrow.pcm16[i] / 32768.0f - wide.samples[i]));
    EXPECT_LE(worst, 1.0f / 32768.0f) << "more than one 16-bit step apart";

    AudioClipResult clip = AudioClip::Load("tone", *bytes);
    ASSERT_TRUE(clip) << clip.error;
    EXPECT_TRUE(clip.clip->sixteenBit());
    // The size of the buffer decides how much GetData reads, so this one spans the whole clip from
    // frame 0.
    std::vector<float> read(wide.samples.size());
    ASSERT_TRUE(clip.clip->GetData(read, 0));
    EXPECT_EQ(read, clip.clip->floatSamples());
    // The stride is odd, so the interleaved index alternates between left and right and both
    // channels get sampled.
    for (size_t i = 0; i < read.size(); i += 997)
        EXPECT_NEAR(read[i], wide.samples[i], 1.0f / 32768.0f) << "sample " << i;
    // Writing into it keeps what was written exactly.
    const float written[] = {0.123456f, -0.654321f};
    // The offset counts frames, so in this stereo clip the two values are the left and right of
    // frame 10, samples 20 and 21. 0.123456 * 32768 is about 4045.4, between two 16-bit steps, so
    // an exact read back is possible only if the clip no longer rounds to 16 bits.
    ASSERT_TRUE(clip.clip->SetData(written, 10));
    std::vector<float> back(2);
    ASSERT_TRUE(clip.clip->GetData(back, 10));
    EXPECT_EQ(back, (std::vector<float>{0.123456f, -0.654321f}));
    ASSERT_TRUE(clip.clip->GetData(read, 0));
    EXPECT_NEAR(read[0], wide.samples[0], 1.0f / 32768.0f) << "the rest of the sound is unchanged";
}

TEST(Mp3DecodeTest, RejectsDataWithoutFrames) {
    const std::vector<std::uint8_t> text(200, 'x');
    const struct {
        const char* label;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}}, {"text", text}, {"bare ID3 tag", Bytes({'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0})}};
    // None of these inputs holds the 0xFF byte that begins an MP3 frame header, so the decoder
    // must report an error rather than return an empty success.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        DecodedAudio d = Mp3Decoder::Decode(c.bytes);
        EXPECT_FALSE(d.ok());
        EXPECT_FALSE(d.error.empty());
    }
}

TEST(Mp3DecodeTest, KeepsWhatDecodedBeforeATruncation) {
    std::optional<std::vector<std::uint8_t>> bytes = File::ReadAllBytes(Fixture("tone_stereo_22k.mp3"));
    ASSERT_TRUE(bytes);
    // Half the bytes of a 0.5 s tone should give roughly 0.25 s. The limits below are loose
    // because the cut can land inside a frame and frames need not all be the same size.
    bytes->resize(bytes->size() / 2);
    AudioClipResult cut = AudioClip::Load("cut", *bytes, AudioType::MPEG);
    ASSERT_TRUE(cut) << cut.error;
    EXPECT_GT(cut.clip->length(), 0.1f);
    EXPECT_LT(cut.clip->length(), 0.45f);
}

TEST(AudioClipTest, LoadTellsTheFormatFromTheBytes) {
    WavBytes w{.data = Bytes({0, 0x40})};
    // No type is passed, so the bytes alone must lead to the right decoder. The two data bytes
    // make one 16-bit mono frame.
    AudioClipResult fromWav = AudioClip::Load("w", w.Build());
    ASSERT_TRUE(fromWav) << fromWav.error;
    EXPECT_EQ(fromWav.clip->samples(), 1);

    std::optional<std::vector<std::uint8_t>> mp3 = File::ReadAllBytes(Fixture("tone_stereo_22k.mp3"));
    ASSERT_TRUE(mp3);
    AudioClipResult fromMp3 = AudioClip::Load("m", *mp3);
    ASSERT_TRUE(fromMp3) << fromMp3.error;
    EXPECT_EQ(fromMp3.clip->frequency(), 22050);

    AudioClipResult neither = AudioClip::Load("n", Bytes({1, 2, 3, 4}));
    EXPECT_FALSE(neither);
    EXPECT_NE(neither.error.find("unrecognised"), std::string::npos);
}

TEST(AudioClipTest, FileErrorsNameThePath) {
    Debug::SetEchoToStderr(false);
    AudioClipResult missing = AudioClip::LoadFile(Fixture("nope.mp3"));
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("nope.mp3"), std::string::npos);
    // A WAV named .mp3 fails as MP3: the extension decides when the type is not given.
    AudioClipResult asWav = AudioClip::LoadFile(Fixture("tone_stereo_22k.wav"), AudioType::MPEG);
    EXPECT_FALSE(asWav);
    AudioClipResult unsafe = AudioClip::LoadStreamingAsset("../../etc/passwd");
    EXPECT_FALSE(unsafe);
}

TEST(AudioClipTest, CreateGetAndSetData) {
    auto clip = AudioClip::Create("gen", 4, 2, 100);
    ASSERT_TRUE(clip);
    // 4 frames at 100 Hz last 0.04 s; the channel count does not enter into the length.
    EXPECT_FLOAT_EQ(clip->length(), 0.04f);
    const float in[] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_TRUE(clip->SetData(in, 1));  // frames 1..3 take the first six values
    std::vector<float> out(8, -1.0f);
    EXPECT_TRUE(clip->GetData(out, 0));
    // Frame 0 was never written and reads as zeros, so a new clip starts silent. The values 7 and
    // 8 had no room left and were dropped without making SetData fail.
    EXPECT_EQ(out, (std::vector<float>{0, 0, 1, 2, 3, 4, 5, 6}));
    std::vector<float> tail(4, -1.0f);
    // Only frame 3 is left to read, giving 5 and 6. The rest of the buffer is overwritten with
    // zeros, not left at -1 and not wrapped round to the start.
    EXPECT_TRUE(clip->GetData(tail, 3));
    EXPECT_EQ(tail, (std::vector<float>{5, 6, 0, 0}));
    // A start beyond the last frame or below zero is refused outright, unlike a range that merely
    // runs over the end.
    EXPECT_FALSE(clip->GetData(tail, 5));
    EXPECT_FALSE(clip->SetData(in, -1));
    EXPECT_EQ(AudioClip::Create("bad", 4, 0, 100), nullptr);
    EXPECT_EQ(AudioClip::Create("bad", 4, 1, 0), nullptr);
}

}  // namespace
}  // namespace th
