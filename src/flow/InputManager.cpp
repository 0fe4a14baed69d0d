/*
 * Publishes one drag flag: Awake makes the component reachable through Instance, then begin-drag
 * sets IsDrag and end-drag clears it.
 */
#include "flow/InputManager.h"

#include "platform/scene/ComponentRegistry.h"

namespace th {

TH_COMPONENT(InputManager, IsDrag);

void InputManager::Awake() {
    Instance = this;
}

void InputManager::OnBeginDrag(PointerEventData& /*eventData*/) {
    IsDrag = true;
}

void InputManager::OnDrag(PointerEventData& /*eventData*/) {}

void InputManager::OnEndDrag(PointerEventData& /*eventData*/) {
    IsDrag = false;
}

}  // namespace th
