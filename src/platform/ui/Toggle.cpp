/*
 * Keeps an on/off flag, set by code or by a left click, and mirrors it in the checkmark's alpha.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/PointerEventData.h"

namespace th {

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    ShowGraphic();
    // Runs last, so listeners see the new state, and nothing touches the toggle after a listener
    // that may destroy it.
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() {
    if (graphic) graphic->tint.a = isOn_ ? 1.0f : 0.0f;
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // Shows the starting value, for which Set has not run.
    ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

}  // namespace th
