// libFuzzer target: arbitrary bytes through both audio decoders and the clip loader, decoded and
// streamed. Nothing may crash; a decode either fails with a reason or gives whole frames of finite
// samples in [-1, 1].
// scripts/run-fuzz.sh builds and runs it with the seeds beside this file.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mp3Decoder.h"
#include "platform/audio/WavDecoder.h"

namespace {

void Check(const th::DecodedAudio& d) {
    if (!d.ok()) {
        if (!d.samples.empty()) std::abort();
        return;
    }
    if (d.channels <= 0 || d.frequency <= 0) std::abort();
    if (d.samples.size() % static_cast<size_t>(d.channels) != 0) std::abort();
    for (float v : d.samples)
        if (!std::isfinite(v) || v < -1.0f || v > 1.0f) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    Check(th::WavDecoder::Decode(bytes));
    Check(th::Mp3Decoder::Decode(bytes));
    th::AudioClipResult r = th::AudioClip::Load("fuzz", bytes);
    if (r.clip &&
        r.clip->floatSamples().size() != static_cast<size_t>(r.clip->samples()) * r.clip->channels())
        std::abort();
    // Streamed, the bytes are decoded only as they are read: from the start and from half-way.
    th::AudioClipResult streamed =
        th::AudioClip::Load("fuzz", bytes, th::AudioType::MPEG, th::AudioClipLoadType::Streaming);
    if (streamed.clip) {
        const th::AudioClip& clip = *streamed.clip;
        std::vector<float> out(static_cast<size_t>(std::min(clip.samples(), 8192)) * clip.channels());
        if (!clip.GetData(out, 0) || !clip.GetData(out, clip.samples() / 2)) std::abort();
        for (float v : out)
            if (!std::isfinite(v) || v < -1.0f || v > 1.0f) std::abort();
    }
    return 0;
}
