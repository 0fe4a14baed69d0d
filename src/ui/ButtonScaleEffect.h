#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventHandlers.h"

namespace th {

// A button that shrinks to scaleFactor of its size while pressed and grows back when released, each
// within `duration` seconds.
class ButtonScaleEffect : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    Ptr<Button> button;
    float scaleFactor = 0.9f;
    float duration = 0.2f;
    Vector3 originalScale;
    Vector3 targetScale;
    float timeElapsed = 0.0f;
    bool isPointerDown = false;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace th
