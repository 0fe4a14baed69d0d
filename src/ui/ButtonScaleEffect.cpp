/*
 * Eases a button's scale between its resting size and a pressed size. The pointer handlers set a
 * target and restart the clock, and Update moves the transform there. Start records the resting
 * scale that both targets derive from.
 */
#include "ui/ButtonScaleEffect.h"

#include <algorithm>

#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace th {

TH_COMPONENT(ButtonScaleEffect, scaleFactor, duration);

void ButtonScaleEffect::Start() {
    button = GetComponent<Button>();
    originalScale = transform()->localScale();
    targetScale = originalScale;
}

void ButtonScaleEffect::OnPointerDown(PointerEventData&) {
    timeElapsed = 0.0f;
    targetScale = originalScale * scaleFactor;
}

void ButtonScaleEffect::OnPointerUp(PointerEventData&) {
    targetScale = originalScale;
    timeElapsed = 0.0f;
}

void ButtonScaleEffect::Update() {
    const Vector3 current = transform()->localScale();
    // Once the gap closes, the clock and the transform are left alone until the next press or
    // release.
    if (Vector3::Distance(current, targetScale) < 0.00001f) return;
    timeElapsed += Time::deltaTime();
    const float a = duration > 0.0f ? std::clamp(timeElapsed / duration, 0.0f, 1.0f) : 1.0f;
    // The step starts from the current scale, not the scale at the press, so the gap closes faster
    // than linearly and is gone at a = 1.
    transform()->SetLocalScale(current + (targetScale - current) * a);
}

}  // namespace th
