/*
 * Decodes a whole MP3 from memory into interleaved samples with libmpg123. Decode feeds all the
 * bytes to one handle and then reads in a loop, taking the format when the library announces it
 * and letting Append collect each chunk. An error after some sound has been decoded shortens the
 * clip instead of failing it.
 */
#include "platform/audio/Mp3Decoder.h"

#include "platform/audio/Mpg123Handle.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace th {

namespace {

// Float output goes to samples and other output is taken as 16-bit into pcm16. Floats are clamped
// because decoded MP3 peaks can overshoot full scale.
void Append(DecodedAudio& out, const unsigned char* bytes, size_t size, int encoding) {
    if (encoding == MPG123_ENC_FLOAT_32) {
        const size_t n = size / sizeof(float);
        const size_t at = out.samples.size();
        out.samples.resize(at + n);
        std::memcpy(out.samples.data() + at, bytes, n * sizeof(float));
        for (size_t i = at; i < out.samples.size(); ++i) {
            float& v = out.samples[i];
            v = v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v);
        }
        return;
    }
    const size_t n = size / sizeof(std::int16_t);
    const size_t at = out.pcm16.size();
    out.pcm16.resize(at + n);
    std::memcpy(out.pcm16.data() + at, bytes, n * sizeof(std::int16_t));
}

}  // namespace

bool Mp3Decoder::LooksLikeMp3(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= 3 && std::memcmp(bytes.data(), "ID3", 3) == 0) return true;
    // A frame sync is eleven set bits: FF FB passes, since FB & E0 is E0, while FF D8 gives C0 and
    // does not.
    return bytes.size() >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0;
}

DecodedAudio Mp3Decoder::Decode(std::span<const std::uint8_t> bytes, bool sixteenBit) {
    if (bytes.empty()) return DecodedAudio::Failure("MP3 data is empty");
    std::string error;
    Mpg123Handle::Ptr h = Mpg123Handle::Create(sixteenBit, error);
    if (!h) return DecodedAudio::Failure(error);
    if (mpg123_open_feed(h.get()) != MPG123_OK)
        return DecodedAudio::Failure(Mpg123Handle::Describe("MP3 decoder", h.get()));
    if (mpg123_feed(h.get(), bytes.data(), bytes.size()) != MPG123_OK)
        return DecodedAudio::Failure(Mpg123Handle::Describe("MP3 decoder", h.get()));
    // The whole file is in: tell the parser no more is coming, so the last frame is decoded too.
    mpg123_set_filesize(h.get(), static_cast<off_t>(bytes.size()));

    DecodedAudio out;
    int encoding = 0;
    std::vector<unsigned char> buffer(64 * 1024);
    for (;;) {
        size_t done = 0;
        const int rc = mpg123_read(h.get(), buffer.data(), buffer.size(), &done);
        // Reported before the first samples, so channels and encoding are known by the time Append
        // runs.
        if (rc == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            mpg123_getformat(h.get(), &rate, &channels, &encoding);
            // A stream that changes format part-way keeps what came before the change.
            if (out.channels != 0 && (out.channels != channels || out.frequency != rate)) break;
            out.channels = channels;
            out.frequency = static_cast<int>(rate);
            continue;
        }
        if (done > 0 && out.channels > 0) Append(out, buffer.data(), done, encoding);
        if (rc == MPG123_OK) continue;
        // The whole file was fed at the start, so a request for more input means the end here.
        if (rc == MPG123_DONE || rc == MPG123_NEED_MORE) break;
        if (out.values() == 0)
            return DecodedAudio::Failure(Mpg123Handle::Describe("MP3 decode failed", h.get()));
        break;  // damage near the end: keep the audio decoded so far
    }
    if (out.channels <= 0 || out.values() == 0) return DecodedAudio::Failure("no MPEG audio frames found");
    // Drops a trailing partial frame: 9 stereo values become 8.
    const size_t whole = out.values() - out.values() % static_cast<size_t>(out.channels);
    // Grown in steps while decoding: the clip keeps exactly what it plays.
    out.samples.resize(std::min(out.samples.size(), whole));
    out.samples.shrink_to_fit();
    // The min leaves the unused vector empty. Resizing pcm16 straight to whole after a float
    // decode would fill it with zeros, and values() would then count it instead of samples.
    out.pcm16.resize(std::min(out.pcm16.size(), whole));
    out.pcm16.shrink_to_fit();
    return out;
}

}  // namespace th
