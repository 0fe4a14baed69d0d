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

// Decoded sound held in memory as interleaved samples: 16-bit for sound decoded at that resolution
// (half the memory of floats; a whole tune is megabytes), float for generated sound and finer
// sources. Shared between the sources that play it (std::shared_ptr), immutable while anything
// plays it except through SetData.
class AudioClip : public Object {
public:
    // A silent clip of `lengthSamples` frames, to be filled with SetData (generated sounds, tests).
    // Nothing for a non-positive channel count or frequency, or a negative length.
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels,
                                             int frequency);

    // Decodes WAV or MP3 bytes; Unknown tells the format from the bytes.
    static AudioClipResult Load(std::string name, std::span<const std::uint8_t> bytes,
                                AudioType type = AudioType::Unknown);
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

    // The samples as floats in [-1, 1] (a copy), and how they are held.
    std::vector<float> floatSamples() const;
    bool sixteenBit() const { return !pcm16_.empty(); }
    // Exactly one of the two is filled (both empty for a clip of no frames).
    const std::vector<float>& floatData() const { return data_; }
    const std::vector<std::int16_t>& pcm16Data() const { return pcm16_; }
    // Copies interleaved samples starting at frame `offsetSamples`; false when out of range.
    bool GetData(std::span<float> out, int offsetSamples) const;
    // Overwrites interleaved samples starting at frame `offsetSamples` (what does not fit is dropped).
    bool SetData(std::span<const float> in, int offsetSamples);

    AudioClip(std::string name, int channels, int frequency, std::vector<float> data);
    AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> pcm16);

private:
    int channels_;
    int frequency_;
    int samples_;
    std::vector<float> data_;
    std::vector<std::int16_t> pcm16_;
};

}  // namespace th
