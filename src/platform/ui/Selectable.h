#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/math/Color.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"

namespace th {

class Transform;

// Base of the interactive widgets: the interactable switch and the visual state (normal, highlighted
// under a pointer, pressed while held, disabled) shown on the target graphic, either as a colour tint
// (the graphic's tint) or as a scale of the target's transform, fading over fadeDuration of unscaled
// time. A widget is interactable when its own flag is on and no canvas group above says otherwise.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None = 0, ColorTint = 1, Scale = 2 };
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3 };

    struct ColorBlock {
        Color normalColor = Color::white();
        Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
        Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
        Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
        float colorMultiplier = 1.0f;
        float fadeDuration = 0.1f;  // seconds; 0 switches at once
    };
    struct ScaleBlock {
        float normalScale = 1.0f;
        float highlightedScale = 1.0f;
        float pressedScale = 0.9f;
        float disabledScale = 1.0f;
    };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    ScaleBlock scales;  // the Scale transition; fades with colors.fadeDuration
    // Defaults to the graphic on the same object when left empty.
    Ptr<Graphic> targetGraphic;

    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    bool hasSelection() const { return hasSelection_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Shows the current state (fading unless instant) when it differs from the one shown.
    void EvaluateAndTransition(bool instant);

private:
    Transform* scaleTarget() const;
    Color TintFor(SelectionState s) const;
    float ScaleFor(SelectionState s) const;
    void StartTransition(SelectionState s, bool instant);
    void StepTransition(float dt);

    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
    bool shownValid_ = false;
    SelectionState shown_ = SelectionState::Normal;
    Color tintFrom_ = Color::white();
    Color tintTo_ = Color::white();
    float scaleFrom_ = 1.0f;
    float scaleTo_ = 1.0f;
    float fadeElapsed_ = 0.0f;
    float fadeLength_ = 0.0f;
    bool fading_ = false;
};

}  // namespace th
