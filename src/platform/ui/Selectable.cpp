/*
 * Derives one visual state from the pointer flags and the interactable switch, then fades a tint
 * or a scale towards it. The pointer handlers set flags and call EvaluateAndTransition, which
 * starts a transition when the derived state differs from shown_. Update makes the same
 * comparison, which catches changes that arrive without a pointer event, such as a canvas group
 * above being switched off, and then advances the fade. OnEnable shows the state at once, and
 * OnDisable clears the flags and the fade.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerEventData.h"

namespace th {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::EffectiveInteractable(gameObject());
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order of the tests is the priority: disabled beats held, and held beats hovered. A
    // pointer dragged off while held therefore still reads as Pressed.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Transform* Selectable::scaleTarget() const {
    return targetGraphic ? targetGraphic->transform() : transform();
}

Color Selectable::TintFor(SelectionState s) const {
    Color c = colors.normalColor;
    switch (s) {
        case SelectionState::Normal:
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    return c * colors.colorMultiplier;
}

float Selectable::ScaleFor(SelectionState s) const {
    switch (s) {
        case SelectionState::Normal:
            return scales.normalScale;
        case SelectionState::Highlighted:
            return scales.highlightedScale;
        case SelectionState::Pressed:
            return scales.pressedScale;
        case SelectionState::Disabled:
            return scales.disabledScale;
    }
    // Reached only if s holds a value outside the enum.
    return scales.normalScale;
}

void Selectable::StartTransition(SelectionState s, bool instant) {
    // Records the target when the fade starts, not when it ends, so evaluating the same state
    // again in mid-fade does not restart it.
    shown_ = s;
    shownValid_ = true;
    fading_ = false;
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    if (transition == Transition::ColorTint && targetGraphic) {
        // Starting from the tint now on the graphic lets a state change in mid-fade carry on
        // without a jump.
        tintFrom_ = targetGraphic->tint;
        tintTo_ = TintFor(s);
    } else if (transition == Transition::Scale) {
        scaleFrom_ = scaleTarget()->localScale().x;
        scaleTo_ = ScaleFor(s);
    } else {
        return;
    }
    fadeElapsed_ = 0.0f;
    fadeLength_ = instant ? 0.0f : colors.fadeDuration;
    fading_ = true;
    // With length 0 this call lands on the final value and ends the fade; otherwise it writes the
    // start value and leaves the rest to Update.
    StepTransition(0.0f);
}

void Selectable::StepTransition(float dt) {
    if (!fading_) return;
    fadeElapsed_ += dt;
    // With a length of 0.1 and 0.025 elapsed, t is 0.25, so a scale going from 1.0 to 0.9 stands
    // at 0.975. A length of zero or less skips the division and finishes at once.
    float t = fadeLength_ > 0.0f ? Mathf::Clamp01(fadeElapsed_ / fadeLength_) : 1.0f;
    if (transition == Transition::ColorTint && targetGraphic) {
        targetGraphic->tint = Color::Lerp(tintFrom_, tintTo_, t);
    } else if (transition == Transition::Scale) {
        float s = Mathf::Lerp(scaleFrom_, scaleTo_, t);
        scaleTarget()->SetLocalScale({s, s, s});
    }
    if (t >= 1.0f) fading_ = false;
}

void Selectable::EvaluateAndTransition(bool instant) {
    SelectionState s = currentSelectionState();
    if (shownValid_ && s == shown_) return;
    StartTransition(s, instant);
}

void Selectable::OnEnable() {
    // Forgetting the shown state forces a transition even when the state equals the last one
    // shown.
    shownValid_ = false;
    EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
    pointerInside_ = false;
    pointerDown_ = false;
    hasSelection_ = false;
    fading_ = false;
    shownValid_ = false;
    // Back to the undecorated look.
    if (transition == Transition::ColorTint && targetGraphic) {
        targetGraphic->tint = Color::white();
    } else if (transition == Transition::Scale) {
        float s = scales.normalScale;
        scaleTarget()->SetLocalScale({s, s, s});
    }
}

void Selectable::Update() {
    // Evaluating before stepping lets a change found in this frame begin to fade in the same
    // frame.
    EvaluateAndTransition(false);
    StepTransition(Time::unscaledDeltaTime());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (IsInteractable()) {
        if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
    }
    // The press is recorded even when not interactable, so a widget that becomes interactable
    // while held shows Pressed.
    pointerDown_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    pointerDown_ = false;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData& /*eventData*/) {
    pointerInside_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData& /*eventData*/) {
    pointerInside_ = false;
    EvaluateAndTransition(false);
}

void Selectable::OnSelect(BaseEventData& /*eventData*/) {
    hasSelection_ = true;
}

void Selectable::OnDeselect(BaseEventData& /*eventData*/) {
    hasSelection_ = false;
}

}  // namespace th
