#pragma once

namespace th::web {

// The page-side test hook (exported to the page as Module._th_web_state and
// Module._th_web_play_room, ...; index.html wraps them as Module.thState, Module.thPlayRoom and
// Module.thFetch): what
// the game shows and what the player has, and a whole room played to its ending by touches that go
// through the page as DOM touch events on the canvas, as a player's finger would; and one GET through
// the game's HTTP client.
class WebTestHook {
public:
    // JSON: interactive, active scene, home or room open (with its camera's size), level in progress,
    // finished levels, stars, diamonds, frames, IndexedDB flushes done.
    static const char* State();
    // Plays the open room with the autoplayer; JSON of its report.
    static const char* PlayRoom();
    // Where a scene object shows on the screen (pixels from the lower left, with the screen's size),
    // as JSON; {} when there is no such object or it is off the screen.
    static const char* Locate(const char* name);
    // Starts a GET through the game's HTTP client (the browser's fetch); Fetched() is its outcome as
    // JSON (status, bytes, error, resumed, ok) once it is done, empty before.
    static void Fetch(const char* url, int resumeFrom);
    static const char* Fetched();
};

}  // namespace th::web
