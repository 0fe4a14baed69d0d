#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioType.h"
#include "platform/core/Object.h"

namespace th {

class AudioClip;

// A load that either gave a clip or says why not.
struct AudioClipResult {
    std::shared_ptr<AudioClip> clip;
    std::string error;

    explicit operator bool() const { return clip != nullptr; }
};

// Sound held in memory as interleaved samples: 16-bit for sound decoded at that resolution (half
// the memory of floats), float for generated sound and finer sources; or, for a streamed clip, as
// the compressed MP3 bytes, decoded by each voice that plays it (AudioStreamWindow). Shared between
// the sources that play it (std::shared_ptr), immutable while anything plays it except through
// SetData.
class AudioClip : public Object {
public:
    // A silent clip of `lengthSamples` frames, to be filled with SetData (generated sounds, tests).
    // Nothing for a non-positive channel count or frequency, or a negative length.
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels,
                                             int frequency);

    // Decodes WAV or MP3 bytes; Unknown tells the format from the bytes. A streamed load keeps a copy
    // of MP3 bytes instead and checks only that they hold frames to play (see AudioClipLoadType).
    static AudioClipResult Load(std::string name, std::span<const std::uint8_t> bytes,
                                AudioType type = AudioType::Unknown,
                                AudioClipLoadType loadType = AudioClipLoadType::DecompressOnLoad);
    // Reads and decodes a file; the clip is named after the file without its extension. The type
    // comes from the extension (.wav, .mp3) or, failing that, from the bytes.
    static AudioClipResult LoadFile(const std::filesystem::path& path, AudioType type = AudioType::Unknown);
    // A file under the streaming assets folder, e.g. "/Audio/<name>.mp3" (the leading slash is
    // optional).
    static AudioClipResult LoadStreamingAsset(std::string_view relativePath,
                                              AudioType type = AudioType::Unknown);

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Length in sample frames (one value per channel each).
    int samples() const { return samples_; }
    // Length in seconds.
    float length() const;
    double lengthAsDouble() const;

    // How the clip holds its sound (a streamed load falls back to decoding where it cannot stream).
    AudioClipLoadType loadType() const {
        return stream_ ? AudioClipLoadType::Streaming : AudioClipLoadType::DecompressOnLoad;
    }
    bool streamed() const { return stream_ != nullptr; }

    // The samples as floats in [-1, 1] (a copy; a streamed clip decodes them all for it), and how
    // they are held.
    std::vector<float> floatSamples() const;
    bool sixteenBit() const { return !pcm16_.empty(); }
    // For a clip in memory exactly one of the two is filled (both empty for a clip of no frames, and
    // for a streamed one).
    const std::vector<float>& floatData() const { return data_; }
    const std::vector<std::int16_t>& pcm16Data() const { return pcm16_; }
    // The compressed bytes a streamed clip plays from; null for a clip in memory.
    const std::shared_ptr<const std::vector<std::uint8_t>>& streamBytes() const { return stream_; }
    // Copies interleaved samples starting at frame `offsetSamples` (a streamed clip decodes them on
    // the spot); false when out of range. Past a damaged part of a stream, silence.
    bool GetData(std::span<float> out, int offsetSamples) const;
    // Overwrites interleaved samples starting at frame `offsetSamples` (what does not fit is
    // dropped). A streamed clip is decoded whole first and stays in memory from then on.
    bool SetData(std::span<const float> in, int offsetSamples);

    AudioClip(std::string name, int channels, int frequency, std::vector<float> data);
    AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> pcm16);
    // A streamed clip of `samples` frames over MP3 bytes.
    AudioClip(std::string name, int channels, int frequency, int samples,
              std::shared_ptr<const std::vector<std::uint8_t>> mp3);

private:
    // Decodes out.size() values of the stream from frame `offsetSamples` on; silence where it cannot.
    void DecodeStream(std::span<float> out, int offsetSamples) const;

    int channels_;
    int frequency_;
    int samples_;
    std::vector<float> data_;
    std::vector<std::int16_t> pcm16_;
    std::shared_ptr<const std::vector<std::uint8_t>> stream_;
};

}  // namespace th
