#pragma once

#include "platform/ui/EventHandlers.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace th {

// A clickable widget: onClick runs when a press and its release both land on it (and it is
// interactable). onClick.AddListener returns an id for RemoveListener.
class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    // A click from code (the tutorial's forwarded tap): runs onClick when active and interactable.
    void Press();
};

}  // namespace th
