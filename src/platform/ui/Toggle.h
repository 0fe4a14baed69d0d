#pragma once

#include "platform/core/Ptr.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace th {

// An on/off switch: a click flips it. `graphic` (the checkmark) shows while on: its tint alpha is 1
// when on and 0 when off.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ptr<Graphic> graphic;
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = true;
};

}  // namespace th
