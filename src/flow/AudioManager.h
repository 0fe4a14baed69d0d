#pragma once

#include "platform/core/Behaviour.h"

namespace th {

// A marker the scenes carry beside their sound objects; it has no behaviour.
class AudioManager : public Behaviour {
protected:
    bool receivesUpdates() const override { return false; }
};

}  // namespace th
