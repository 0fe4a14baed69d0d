#pragma once

#include <functional>

namespace th {

// The browser build's MP3 decoding: before the game starts, the browser decodes every MP3 file in
// the given folders (colon-separated) of the page's file system with its own decoder; Mp3Decoder
// then hands out those samples by the file's bytes. `done` gets how many files were decoded and how
// many could not be.
class BrowserAudio {
public:
    static void DecodeShippedMp3s(const char* folders, std::function<void(int decoded, int failed)> done);
};

}  // namespace th
