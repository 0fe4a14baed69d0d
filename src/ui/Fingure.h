#pragma once

#include "platform/async/Routine.h"
#include "platform/async/RoutineHandle.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/ui/RectTransform.h"

namespace th {

// The tutorial's clicking hand: presses in to clickScale and back, rests, and presses again, for as
// long as it is active.
class Fingure : public Behaviour {
public:
    Ptr<RectTransform> handImage;
    float clickScale = 0.9f;
    float clickDuration = 0.2f;
    float delayBetweenClicks = 0.5f;

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool receivesUpdates() const override { return false; }

private:
    Routine Press();
    RoutineHandle pressing_;
};

}  // namespace th
