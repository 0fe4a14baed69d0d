#pragma once

#include <functional>
#include <string>

#include "platform/math/Vector2.h"

namespace th {

class BaseFunitureRayCast;
class Camera;
class CurrentLevelSaver;

// Storage boxes take pieces away. A closed box's top catches nothing: a tap on the box lifts its lid
// and switches the top on. The top is a hook surface, so a piece dragged over it lands there (the
// ordinary landing never confirms a storage box) and is stored when it is released.
class StorageBoxPlay {
public:
    // Taps open every closed storage box whose top would earn the piece its star. `tap` touches a
    // screen point and answers false when the point is off the screen; `frames` steps n frames.
    // False, with the reason in `failure`, when a box cannot be opened.
    static bool OpenFor(const BaseFunitureRayCast& piece, const CurrentLevelSaver& saver,
                        const Camera& camera, const std::function<bool(Vector2)>& tap,
                        const std::function<void(int)>& frames, std::string& failure);
};

}  // namespace th
