#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace th {

// Decodes MP3 bytes held by someone else a piece at a time, as 16-bit interleaved samples, and seeks
// to any sample frame exactly: what it reads from frame f on is what a whole decode holds from f on
// (gapless, the same length as Mp3Decoder gives). A seek decodes its way there, from where it is or
// from the start: going back to time t costs decoding t seconds of sound (about a millisecond a
// second for the game's mono tunes). The bytes must outlive the stream. The browser
// build has no streaming decoder (it decodes MP3 whole while the page loads): there `available()`
// is false and Open always fails.
class Mp3Stream {
public:
    static bool available();
    // Null with `error` set when the bytes hold no decodable MPEG audio.
    static std::unique_ptr<Mp3Stream> Open(std::span<const std::uint8_t> bytes, std::string& error);
    ~Mp3Stream();
    Mp3Stream(const Mp3Stream&) = delete;
    Mp3Stream& operator=(const Mp3Stream&) = delete;

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Length in sample frames.
    std::int64_t frames() const { return frames_; }
    // The frame the next Read starts at.
    std::int64_t position() const { return position_; }

    // Moves to `frame` (0 to frames()); false when the decoder cannot get there (damaged data on the
    // way).
    bool Seek(std::int64_t frame);
    // Fills `out` (a whole number of frames) from the position on and returns the frames written:
    // fewer than asked at the end of the sound, or where the data is damaged (then `damaged()`).
    int Read(std::span<std::int16_t> out);
    bool damaged() const { return damaged_; }
    const std::string& error() const { return error_; }

private:
    struct Impl;
    explicit Mp3Stream(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
    int channels_ = 0;
    int frequency_ = 0;
    std::int64_t frames_ = 0;
    std::int64_t position_ = 0;
    bool damaged_ = false;
    std::string error_;
    std::vector<std::int16_t> skip_;  // what a seek decodes and drops
};

}  // namespace th
