#pragma once

#include <functional>
#include <string>

namespace th {

class CurrentLevelSaver;
class GameObject;

// Paints the room's brushes in the furnishing step, as a player trying the paints does: taps each
// brush's button, which opens the tray on its paints, and picks a paint other than the one on show
// that is owned or free (a priced paint or one paid by an advertisement is left alone), else the one
// on show. The tray must close on the pick and the brush must then carry the paint.
class BrushPlay {
public:
    struct Hands {
        std::function<bool(const GameObject*)> tap;                      // false when off the screen
        std::function<bool(const std::function<bool()>&, int)> waitFor;  // frames to wait at most
    };

    // False, with the reason in `failure`, when a brush could not be painted.
    static bool PaintAll(const CurrentLevelSaver& saver, const Hands& hands, std::string& failure);
};

}  // namespace th
