#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ptr.h"
#include "platform/math/Vector3.h"
#include "platform/ui/CanvasScaler.h"

namespace th {

// The short-lived marker that rises from a judged piece: a tick for a correct place, a cross for a
// wrong one. It rises `upValue` reference units over `AnimTime` seconds, then removes itself.
class StarEffect : public Behaviour {
public:
    // The effect's own scaler: its reference resolution is the frame positions are given in.
    Ptr<CanvasScaler> _canvas;
    float AnimTime = 0.6f;
    Ptr<GameObject> node;
    float upValue = 50.0f;
    Vector3 vEnd;
    Ptr<GameObject> imgCorrect;
    Ptr<GameObject> imgError;

    // Places the effect at a screen fraction (0 to 1 across, from the lower left) and picks its sign.
    void SetPosition(float xScale, float yScale, bool bCorrect);

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace th
