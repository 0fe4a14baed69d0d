#pragma once

#include <cstdint>

namespace th {

// A misbehaviour the content server shows for matching requests, so tests can see how the game
// copes with a bad network. Several can combine (a slow response that is then cut off).
struct ContentFault {
    // Wait this long before answering at all.
    int delayMs = 0;
    // Send the body in pieces of this many bytes with a pause after each (a slow link); 0: at once.
    int chunkBytes = 0;
    int chunkDelayMs = 0;
    // Close the connection after this many body bytes, though the headers announced the full size.
    std::int64_t dropAfterBytes = -1;
    // Flip one byte in the middle of the body (same size, wrong content).
    bool corrupt = false;
    // Answer range requests with the whole file (200), as a server without range support does.
    bool ignoreRanges = false;
    // Answer with this status and an empty body instead of the file (e.g. 500, 503).
    int status = 0;
    // How many matching requests it applies to before it wears off; negative: every one.
    int times = -1;
};

}  // namespace th
