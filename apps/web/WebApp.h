#pragma once

#include <string>

namespace th::web {

// The game in the browser page: mounts the saves (IndexedDB), has the browser decode the shipped
// MP3s, boots the game exactly as the desktop launcher does (start scene, main scene, UI, home or
// the level in progress; `level` > 0 starts in that level, as --level does) and runs one engine frame
// per animation frame of the page, drawing through WebGL2 and playing sound through OpenAL. The page
// (index.html) learns of progress through Module.thStatus and of the first interactive frame
// through Module.thReady.
class WebApp {
public:
    static void Start(int level);
    // True once the home or a room is up and no loading cover is showing.
    static bool Interactive();
    // Steps one frame without drawing (the page-side test hook plays whole rooms within one call,
    // where nothing drawn would reach the screen).
    static void StepUndrawn();
};

}  // namespace th::web
