/*
 * Narrows pointer clicks to the left button, then fires onClick through the same check as Press
 * from code.
 */
#include "platform/ui/Button.h"

#include "platform/ui/PointerEventData.h"

namespace th {

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace th
