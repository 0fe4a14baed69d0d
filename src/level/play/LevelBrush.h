#pragma once

#include "level/play/BrushManagerSaver.h"
#include "platform/core/Behaviour.h"

namespace th {

// A paintable surface of a level as the level save sees it: restored from its record at level start,
// and its record (the paint applied, the paints owned) written back with the level. The brush
// component of the room derives from it.
class LevelBrush : public Behaviour {
public:
    BrushManagerSaver ManagerSaver;

    LevelBrush() = default;
    LevelBrush(const LevelBrush&) = default;

    // Binds the record and applies its paint.
    virtual void Init(const BrushManagerSaver& managerSaver) = 0;
};

}  // namespace th
