#pragma once

#include "platform/core/Behaviour.h"

namespace th {

// The floating button of a furniture-choice slot, as the slot sees it: it switches to its finished
// look once the slot has a chosen variant. The button component of the room derives from it.
class FunitureSlotButton : public Behaviour {
public:
    FunitureSlotButton() = default;
    FunitureSlotButton(const FunitureSlotButton&) = default;

    // The finished look, unless it shows already.
    virtual void ShowFinish() = 0;
    // The finished look, unconditionally.
    virtual void ChangeStateToFinish() = 0;
};

}  // namespace th
