/*
 * Turns WAV or MP3 bytes into clips and copies samples in and out of them as floats.
 * LoadStreamingAsset resolves a path for LoadFile, which reads the bytes for Load, where the
 * format is settled and the sound is either decoded whole or kept compressed. A clip's sound sits
 * in one of three stores: floats, 16-bit values or shared MP3 bytes. Readers test for the stream
 * first, then for 16-bit, and treat floats as the remaining case, so a change of store must empty
 * the old one.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <limits>

#include "platform/audio/Mp3Decoder.h"
#include "platform/audio/Mp3Stream.h"
#include "platform/audio/WavDecoder.h"
#include "platform/storage/File.h"
#include "platform/storage/StreamingAssets.h"

namespace th {

namespace {

// Lowers ASCII letters by hand, so the locale plays no part and "A.MP3" matches too. Unknown
// leaves the choice to the bytes in Load.
AudioType TypeFromExtension(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    if (ext == ".wav") return AudioType::WAV;
    if (ext == ".mp3") return AudioType::MPEG;
    return AudioType::Unknown;
}

// Maps -32768 to exactly -1 and 32767 to just under 1. The mixer's ToFloat uses the same scale, so
// samples read here match the ones played.
constexpr float kPcm16Scale = 1.0f / 32768.0f;

// A streamed clip of `frames` frames over `bytes`, or why there is none.
AudioClipResult OpenStreamed(std::string name, std::span<const std::uint8_t> bytes) {
    // The span belongs to the caller, so the clip needs its own copy to decode from later.
    auto mp3 = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    std::string error;
    // This stream only proves that the bytes open and supplies the format and length; it is
    // dropped on return, and the clip keeps just the bytes.
    std::unique_ptr<Mp3Stream> stream = Mp3Stream::Open(*mp3, error);
    if (!stream) return {nullptr, error};
    // Clips count frames in an int, so this must come before the narrowing cast below.
    if (stream->frames() > std::numeric_limits<int>::max()) return {nullptr, "audio is too long"};
    return {std::make_shared<AudioClip>(std::move(name), stream->channels(), stream->frequency(),
                                        static_cast<int>(stream->frames()), std::move(mp3)),
            {}};
}

AudioType Sniff(std::span<const std::uint8_t> bytes) {
    if (WavDecoder::LooksLikeWav(bytes)) return AudioType::WAV;
    if (Mp3Decoder::LooksLikeMp3(bytes)) return AudioType::MPEG;
    return AudioType::Unknown;
}

}  // namespace

// The frame count is taken from data before data_ moves it away. Members are initialised in the
// order the header declares them, so declaring data_ ahead of samples_ would give a count of zero.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> data)
    : channels_(std::max(1, channels)),
      frequency_(std::max(1, frequency)),
      samples_(static_cast<int>(data.size() / static_cast<size_t>(channels_))),
      data_(std::move(data)) {
    // Drops a trailing partial frame: 7 stereo values make 3 frames, so 6 values stay. GetData and
    // SetData rely on the store holding exactly samples_ * channels_ values.
    data_.resize(static_cast<size_t>(samples_) * static_cast<size_t>(channels_));
    SetName(std::move(name));
}

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> pcm16)
    : channels_(std::max(1, channels)),
      frequency_(std::max(1, frequency)),
      samples_(static_cast<int>(pcm16.size() / static_cast<size_t>(channels_))),
      pcm16_(std::move(pcm16)) {
    pcm16_.resize(static_cast<size_t>(samples_) * static_cast<size_t>(channels_));
    SetName(std::move(name));
}

// The bytes are not opened here, so the caller supplies the frame count; OpenStreamed passes what
// the stream reported.
AudioClip::AudioClip(std::string name, int channels, int frequency, int samples,
                     std::shared_ptr<const std::vector<std::uint8_t>> mp3)
    : channels_(std::max(1, channels)),
      frequency_(std::max(1, frequency)),
      samples_(std::max(0, samples)),
      stream_(std::move(mp3)) {
    SetName(std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels,
                                             int frequency) {
    if (channels <= 0 || frequency <= 0 || lengthSamples < 0) return nullptr;
    // Widened before multiplying so the product cannot overflow: 1,200,000,000 stereo frames would
    // need 2,400,000,000 values, above the int limit, and give null.
    if (static_cast<long long>(lengthSamples) * channels > std::numeric_limits<int>::max()) return nullptr;
    std::vector<float> data(static_cast<size_t>(lengthSamples) * static_cast<size_t>(channels), 0.0f);
    return std::make_shared<AudioClip>(std::move(name), channels, frequency, std::move(data));
}

AudioClipResult AudioClip::Load(std::string name, std::span<const std::uint8_t> bytes, AudioType type,
                                AudioClipLoadType loadType) {
    if (type == AudioType::Unknown) type = Sniff(bytes);
    // Only MP3 can stream. Other formats, or a platform without Mp3Stream, fall through to a full
    // decode, but a stream that fails to open returns its error with no second try.
    if (loadType == AudioClipLoadType::Streaming && type == AudioType::MPEG && Mp3Stream::available())
        return OpenStreamed(std::move(name), bytes);
    DecodedAudio decoded;
    switch (type) {
        case AudioType::WAV:
            decoded = WavDecoder::Decode(bytes);
            break;
        case AudioType::MPEG:
            decoded = Mp3Decoder::Decode(bytes);
            break;
        case AudioType::Unknown:
            return {nullptr, "unrecognised audio data (neither WAV nor MP3)"};
    }
    if (!decoded.ok()) return {nullptr, decoded.error};
    // The limit is on frames, not values: 3,000,000,000 stereo values are 1,500,000,000 frames and
    // still fit.
    if (decoded.values() / static_cast<size_t>(decoded.channels) >
        static_cast<size_t>(std::numeric_limits<int>::max()))
        return {nullptr, "audio is too long"};
    if (!decoded.pcm16.empty())
        return {std::make_shared<AudioClip>(std::move(name), decoded.channels, decoded.frequency,
                                            std::move(decoded.pcm16)),
                {}};
    return {std::make_shared<AudioClip>(std::move(name), decoded.channels, decoded.frequency,
                                        std::move(decoded.samples)),
            {}};
}

// Passes no load type, so clips loaded from files are decoded whole. A known extension outranks
// the content: MP3 data named .wav goes to the WAV decoder.
AudioClipResult AudioClip::LoadFile(const std::filesystem::path& path, AudioType type) {
    std::optional<std::vector<std::uint8_t>> bytes = File::ReadAllBytes(path);
    if (!bytes) return {nullptr, "cannot read " + path.string()};
    if (type == AudioType::Unknown) type = TypeFromExtension(path);
    AudioClipResult result = Load(path.stem().string(), *bytes, type);
    if (!result) result.error = path.string() + ": " + result.error;
    return result;
}

AudioClipResult AudioClip::LoadStreamingAsset(std::string_view relativePath, AudioType type) {
    // The game writes these as "/Audio/<name>.mp3", appended to the folder's path.
    if (relativePath.starts_with('/')) relativePath.remove_prefix(1);
    std::optional<std::string> path = StreamingAssets::PathOf(relativePath);
    if (!path) return {nullptr, "not a streaming asset path: " + std::string(relativePath)};
    return LoadFile(*path, type);
}

float AudioClip::length() const {
    return static_cast<float>(lengthAsDouble());
}

// The constructors keep frequency_ at 1 or more, so this never divides by zero. 66150 frames at
// 44100 give 1.5 seconds.
double AudioClip::lengthAsDouble() const {
    return static_cast<double>(samples_) / static_cast<double>(frequency_);
}

std::vector<float> AudioClip::floatSamples() const {
    if (stream_) {
        std::vector<float> out(static_cast<size_t>(samples_) * static_cast<size_t>(channels_));
        GetData(out, 0);
        return out;
    }
    // A 16-bit clip of no frames also leaves here, with data_ just as empty.
    if (!sixteenBit()) return data_;
    std::vector<float> out(pcm16_.size());
    for (size_t i = 0; i < pcm16_.size(); ++i)
        out[i] = static_cast<float>(pcm16_[i]) * kPcm16Scale;
    return out;
}

// Opens a decoder of its own on each call, so it shares no read position with playing voices, at
// the cost of a fresh open and seek.
void AudioClip::DecodeStream(std::span<float> out, int offsetSamples) const {
    // Silence goes in first, so each early return below leaves defined output.
    std::fill(out.begin(), out.end(), 0.0f);
    if (out.empty()) return;
    std::string error;
    std::unique_ptr<Mp3Stream> stream = Mp3Stream::Open(*stream_, error);
    if (!stream || stream->channels() != channels_ || !stream->Seek(offsetSamples)) return;
    std::vector<std::int16_t> chunk(4096 * static_cast<size_t>(channels_));
    size_t at = 0;
    while (at < out.size()) {
        // At most 4096 frames go through at a time: 10000 stereo values are read as 8192, then
        // 1808.
        const size_t values = std::min(chunk.size(), out.size() - at);
        // Whole frames are decoded, even for a read that ends part-way through one.
        const size_t frames = (values + static_cast<size_t>(channels_) - 1) / static_cast<size_t>(channels_);
        const int got = stream->Read(std::span(chunk.data(), frames * static_cast<size_t>(channels_)));
        // Trims the padding of a partial frame: 3 stereo values decode 2 frames, and 3 of the 4
        // values are copied.
        const size_t n = std::min(values, static_cast<size_t>(got) * static_cast<size_t>(channels_));
        for (size_t i = 0; i < n; ++i)
            out[at + i] = static_cast<float>(chunk[i]) * kPcm16Scale;
        if (n < values) return;  // the end, or damage: silence from there
        at += n;
    }
}

// An offset equal to samples_ is valid and yields pure silence. For 8 stereo frames, 10 values
// from frame 5 copy the last 6 and zero the other 4.
bool AudioClip::GetData(std::span<float> out, int offsetSamples) const {
    if (offsetSamples < 0 || offsetSamples > samples_) return false;
    const size_t total = static_cast<size_t>(samples_) * static_cast<size_t>(channels_);
    const size_t from = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    // The subtraction is unsigned; the range check above keeps it from wrapping.
    const size_t n = std::min(out.size(), total - from);
    if (stream_) {
        DecodeStream(out.first(n), offsetSamples);
    } else if (sixteenBit()) {
        for (size_t i = 0; i < n; ++i)
            out[i] = static_cast<float>(pcm16_[from + i]) * kPcm16Scale;
    } else {
        std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(from), n, out.begin());
    }
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(n), out.end(), 0.0f);
    return true;
}

bool AudioClip::SetData(std::span<const float> in, int offsetSamples) {
    if (offsetSamples < 0 || offsetSamples > samples_) return false;
    // Written samples are kept exactly as given: a 16-bit or streamed clip becomes a float one first.
    if (sixteenBit() || stream_) {
        // Must run while the old store still exists, since floatSamples reads from it. Emptying
        // the other stores then makes later reads use data_.
        data_ = floatSamples();
        pcm16_.clear();
        pcm16_.shrink_to_fit();
        stream_.reset();
    }
    const size_t from = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    const size_t n = std::min(in.size(), data_.size() - from);
    std::copy_n(in.begin(), n, data_.begin() + static_cast<std::ptrdiff_t>(from));
    return true;
}

}  // namespace th
