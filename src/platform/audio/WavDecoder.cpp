/*
 * Turns RIFF/WAVE bytes into interleaved float samples, nominally from -1 to 1. Decode walks the
 * chunk list, has ParseFormat check the format chunk, and stops at the first data chunk, which
 * must come after it. Sample then converts the values one by one, relying on the layout
 * ParseFormat has accepted. Problems come back as a DecodedAudio failure with a message.
 */
#include "platform/audio/WavDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace th {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 16;

std::uint16_t U16(const std::uint8_t* p) {
    // Bytes are assembled by hand, so neither the alignment of the pointer nor the byte order of
    // the machine matters.
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool Tag(const std::uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

struct WavFormat {
    std::uint16_t format = 0;
    int channels = 0;
    int frequency = 0;
    int bits = 0;
    int blockAlign = 0;
};

// The caller passes the number of bytes really present as `size`, so the length checks here also
// keep the reads inside the file.
std::optional<WavFormat> ParseFormat(const std::uint8_t* p, std::uint32_t size, std::string& error) {
    if (size < 16) {
        error = "WAV format chunk too short";
        return std::nullopt;
    }
    WavFormat f;
    f.format = U16(p);
    f.channels = U16(p + 2);
    // The cap keeps a huge unsigned rate from turning negative in the int.
    f.frequency = static_cast<int>(std::min<std::uint32_t>(U32(p + 4), 1u << 30));
    f.blockAlign = U16(p + 12);
    f.bits = U16(p + 14);
    if (f.format == kFormatExtensible) {
        // The real format is the first two bytes of the sub-format GUID.
        if (size < 26) {
            error = "WAV extensible format chunk too short";
            return std::nullopt;
        }
        f.format = U16(p + 24);
    }
    if (f.format != kFormatPcm && f.format != kFormatFloat) {
        error = "WAV format " + std::to_string(f.format) + " is not PCM or float";
        return std::nullopt;
    }
    const bool bitsOk = f.format == kFormatPcm ? (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32)
                                               : (f.bits == 32 || f.bits == 64);
    if (!bitsOk) {
        error = "WAV sample size of " + std::to_string(f.bits) + " bits is not supported";
        return std::nullopt;
    }
    if (f.channels < 1 || f.channels > kMaxChannels) {
        error = "WAV channel count " + std::to_string(f.channels) + " is not supported";
        return std::nullopt;
    }
    if (f.frequency < 1) {
        error = "WAV sample rate is zero";
        return std::nullopt;
    }
    // Decode divides by the block size and steps by the sample size, so the two must agree: 24-bit
    // stereo needs 2 * 3 = 6. With at least one channel and 8 bits, this also rules out a zero
    // divisor.
    if (f.blockAlign != f.channels * (f.bits / 8)) {
        error = "WAV block size does not match its channels and sample size";
        return std::nullopt;
    }
    return f;
}

float Sample(const std::uint8_t* p, const WavFormat& f) {
    if (f.format == kFormatFloat) {
        double v = 0.0;
        if (f.bits == 32) {
            float x;
            std::uint32_t raw = U32(p);
            // memcpy reinterprets the bits as a float without breaking the aliasing rules.
            std::memcpy(&x, &raw, sizeof x);
            v = x;
        } else {
            std::uint64_t raw = U32(p) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
            std::memcpy(&v, &raw, sizeof v);
        }
        // Broken float files must not put NaN or infinity into the mix.
        return std::isfinite(v) ? static_cast<float>(std::fmax(-1.0, std::fmin(1.0, v))) : 0.0f;
    }
    switch (f.bits) {
        case 8:
            // 8-bit WAV samples are unsigned with silence at 128, so 0 gives -1.0 and 255 gives
            // about 0.992.
            return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        case 16:
            return static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.0f;
        case 24: {
            // The three bytes go into the top of the word so that the shift back down copies the
            // sign bit. Bytes 00 00 80 make 0x80000000, which becomes -8388608 and then -1.0.
            std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                                       static_cast<std::uint32_t>(p[1]) << 16 |
                                                       static_cast<std::uint32_t>(p[2]) << 24) >>
                             8;
            return static_cast<float>(v) / 8388608.0f;
        }
        default:
            // The division is done in double because a float cannot hold every 32-bit integer
            // exactly.
            return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(U32(p))) / 2147483648.0);
    }
}

}  // namespace

bool WavDecoder::LooksLikeWav(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 12 && Tag(bytes.data(), "RIFF") && Tag(bytes.data() + 8, "WAVE");
}

DecodedAudio WavDecoder::Decode(std::span<const std::uint8_t> bytes) {
    if (!LooksLikeWav(bytes)) return DecodedAudio::Failure("not a WAV file (no RIFF/WAVE header)");
    std::optional<WavFormat> format;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::string error;
    // The first chunk follows the 12-byte RIFF header. With a 16-byte format chunk there, the next
    // one starts at 12 + 8 + 16 = 36.
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + pos;
        const std::size_t declared = U32(chunk + 4);
        const std::size_t available = bytes.size() - pos - 8;
        // Only the bytes present may be read, while the step to the next chunk uses the declared
        // size.
        const std::size_t size = std::min(declared, available);
        if (Tag(chunk, "fmt ")) {
            if (format) return DecodedAudio::Failure("WAV file has two format chunks");
            format = ParseFormat(chunk + 8, static_cast<std::uint32_t>(size), error);
            if (!format) return DecodedAudio::Failure(error);
        } else if (Tag(chunk, "data")) {
            if (!format) return DecodedAudio::Failure("WAV data comes before its format");
            // An empty data chunk still sets the pointer, so it decodes to a sound with no samples
            // instead of failing.
            data = chunk + 8;
            dataSize = size;
            break;
        }
        // Chunks are padded to an even size.
        pos += 8 + declared + (declared & 1);
    }
    if (!format) return DecodedAudio::Failure("WAV file has no format chunk");
    if (!data) return DecodedAudio::Failure("WAV file has no data chunk");

    const std::size_t frameBytes = static_cast<std::size_t>(format->blockAlign);
    // Rounding down drops a partial last frame: 10 bytes of 16-bit stereo give 2 frames, and the
    // last 2 bytes are ignored.
    const std::size_t frames = dataSize / frameBytes;
    const std::size_t sampleBytes = static_cast<std::size_t>(format->bits / 8);
    DecodedAudio out;
    out.channels = format->channels;
    out.frequency = format->frequency;
    out.samples.resize(frames * static_cast<std::size_t>(format->channels));
    for (std::size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = Sample(data + i * sampleBytes, *format);
    return out;
}

}  // namespace th
