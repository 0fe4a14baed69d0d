#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace th {

// Hands results from background threads (downloads, file reads) back to the main loop: callbacks
// posted from any thread run on the main thread at the start of the next frame (early-update
// phase), in posting order, so the tasks they complete resume on the main thread.
//
// Work belongs to the engine session it started in: an engine reset drops every callback posted
// for an earlier session, so a late download never reaches the test that follows.
class MainThreadDispatcher {
public:
    // Installs the frame hook; main thread. Safe to call again.
    static void EnsureInstalled();
    // The current session; take it on the main thread when the work starts.
    static std::uint64_t session();
    // Any thread.
    static void Post(std::uint64_t session, std::function<void()> callback);
    // Runs every callback posted so far for the current session (the frame hook does this).
    static void Drain();
    static std::size_t pendingCount();
};

}  // namespace th
