#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/ui/EventHandlers.h"

namespace th {

// Remembers whether the pointer is dragging on its object: true from the pointer system's begin-drag
// to its end-drag.
class InputManager : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    static inline Ptr<InputManager> Instance;
    bool IsDrag = false;

    void OnBeginDrag(PointerEventData& eventData) override;
    // Drags are routed to objects that take them; this one only needs their begin and end.
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    void Awake() override;
    bool receivesUpdates() const override { return false; }
};

}  // namespace th
