// MP3 in the browser build: the page decodes every MP3 it ships with the browser's own decoder
// while it loads (web/shell's decodeShippedAudio, before the game starts) and keeps the samples
// under a key made from the file's bytes; a clip takes its samples from there. MP3 bytes the page
// did not see (none ship that way) are refused with a reason.
#include <emscripten.h>

#include <cstring>
#include <utility>

#include "platform/audio/BrowserAudio.h"
#include "platform/audio/Mp3Decoder.h"

namespace th {

namespace {

std::function<void(int, int)> g_decoded;

// Decodes the MP3s of the folders into Module.thDecodedAudio, keyed by Module.thAudioKey(bytes).
EM_JS(void, th_decode_shipped_mp3s, (const char* folderList), {
    // The length and a 32-bit FNV-1a hash of the bytes: the same file, the same key.
    Module.thAudioKey = function(bytes) {
        let h = 0x811c9dc5;
        for (let i = 0; i < bytes.length; ++i) {
            h ^= bytes[i];
            h = Math.imul(h, 0x01000193) >>> 0;
        }
        return bytes.length + ':' + h;
    };
    Module.thDecodedAudio = new Map();
    const files = [];
    for (const folder of UTF8ToString(folderList).split(':')) {
        let names = [];
        try {
            names = FS.readdir(folder);
        } catch (e) {
            continue;
        }
        for (const name of names)
            if (name.toLowerCase().endsWith('.mp3')) files.push(folder + '/' + name);
    }
    let decoded = 0, failed = 0;
    const AudioContextType = self.OfflineAudioContext || self.webkitOfflineAudioContext;
    const jobs = files.map(function(path) {
        const bytes = FS.readFile(path);
        if (!AudioContextType) {
            ++failed;
            return Promise.resolve();
        }
        const context = new AudioContextType(2, 1, 44100);
        return context.decodeAudioData(bytes.slice().buffer)
            .then(
                function(buffer) {
                    const channels = [];
                    for (let c = 0; c < buffer.numberOfChannels; ++c)
                        channels.push(buffer.getChannelData(c));
                    Module.thDecodedAudio.set(Module.thAudioKey(bytes),
                                              {channels : channels, sampleRate : buffer.sampleRate});
                    ++decoded;
                },
                function(err) {
                    console.warn('cannot decode ' + path + ': ' + err);
                    ++failed;
                });
    });
    Promise.all(jobs).then(function() { Module._th_browser_audio_decoded(decoded, failed); });
});

// Channels, frequency and frames of the decoded file with these bytes; 0 frames when there is none.
EM_JS(int, th_decoded_audio_frames, (const std::uint8_t* bytes, int length, int* channels, int* frequency), {
    const found = Module.thDecodedAudio &&
                  Module.thDecodedAudio.get(Module.thAudioKey(HEAPU8.subarray(bytes, bytes + length)));
    if (!found) return 0;
    HEAP32[channels >> 2] = found.channels.length;
    HEAP32[frequency >> 2] = found.sampleRate;
    return found.channels[0].length;
});

// Interleaves the decoded channels into `out` (frames * channels floats).
EM_JS(void, th_decoded_audio_copy, (const std::uint8_t* bytes, int length, float* out), {
    const found = Module.thDecodedAudio.get(Module.thAudioKey(HEAPU8.subarray(bytes, bytes + length)));
    const count = found.channels.length;
    const frames = found.channels[0].length;
    const base = out >> 2;
    for (let c = 0; c < count; ++c) {
        const samples = found.channels[c];
        for (let i = 0; i < frames; ++i)
            HEAPF32[base + i * count + c] = samples[i];
    }
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void th_browser_audio_decoded(int decoded, int failed) {
    if (auto done = std::exchange(g_decoded, nullptr)) done(decoded, failed);
}

void BrowserAudio::DecodeShippedMp3s(const char* folders, std::function<void(int decoded, int failed)> done) {
    g_decoded = std::move(done);
    th_decode_shipped_mp3s(folders);
}

bool Mp3Decoder::LooksLikeMp3(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= 3 && std::memcmp(bytes.data(), "ID3", 3) == 0) return true;
    return bytes.size() >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0;
}

DecodedAudio Mp3Decoder::Decode(std::span<const std::uint8_t> bytes,
                                bool /*sixteenBit: the browser decodes to floats*/) {
    if (bytes.empty()) return DecodedAudio::Failure("MP3 data is empty");
    int channels = 0, frequency = 0;
    const int length = static_cast<int>(bytes.size());
    int frames = th_decoded_audio_frames(bytes.data(), length, &channels, &frequency);
    if (frames <= 0 || channels <= 0)
        return DecodedAudio::Failure("MP3 decoder: the page did not decode this file while loading");
    DecodedAudio out;
    out.channels = channels;
    out.frequency = frequency;
    out.samples.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    th_decoded_audio_copy(bytes.data(), length, out.samples.data());
    return out;
}

}  // namespace th
