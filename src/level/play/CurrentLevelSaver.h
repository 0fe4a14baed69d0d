#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"

namespace th {

class BaseFunitureRayCast;
class ObjType;

// The level's rosters. Their order is the identity of their elements: a surface's index is its
// ObjTypeId, a piece's index its Id.
class CurrentLevelSaver : public Behaviour {
public:
    std::vector<Ptr<ObjType>> LevelObjTypes;
    std::vector<Ptr<BaseFunitureRayCast>> DragFuniture;

    CurrentLevelSaver() = default;
    CurrentLevelSaver(const CurrentLevelSaver&) = default;

    // The surface with that index, or null when the index is outside the list.
    ObjType* SurfaceAt(int index) const;

protected:
    bool receivesUpdates() const override { return false; }
};

}  // namespace th
