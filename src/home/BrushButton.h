#pragma once

#include <memory>

#include "level/play/BrushManagerSaver.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/render/Sprite.h"

namespace th {

class BrushManager;

// The button of a brush in the room: opens the level's tray with the brush's paints, and shows that a
// paint other than the first has been applied.
class BrushButton : public Behaviour {
public:
    Ptr<BrushManager> manager;
    std::shared_ptr<Sprite> _Finishsprite;  // the picture once a paint has been applied
    BrushManagerSaver ManagerSaver;         // kept for the designers; nothing reads it

    // Opens the level's tray for this brush.
    void Onclick();
    // The finished picture, unless it shows already.
    void ShowFinish();
    // The finished picture, whatever it shows.
    void ChangeStateToFinish();

protected:
    bool receivesUpdates() const override { return false; }
};

}  // namespace th
