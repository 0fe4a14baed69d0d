#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"

namespace th {

class BaseFurniture;

// A list of pieces kept on a scene object; it has no behaviour of its own.
class FunitureConveyer : public Behaviour {
public:
    std::vector<Ptr<BaseFurniture>> lstFurniture;

protected:
    bool receivesUpdates() const override { return false; }
};

}  // namespace th
