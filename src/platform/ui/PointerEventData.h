#pragma once

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ptr.h"
#include "platform/math/Vector2.h"
#include "platform/ui/BaseEventData.h"
#include "platform/ui/RaycastResult.h"

namespace th {

class Camera;

// One pointer (a finger, or the mouse) as the event system tracks it, handed to every pointer handler.
// Positions are screen pixels, origin bottom-left.
class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };
    static constexpr int kMousePointerId = -1;

    int pointerId = kMousePointerId;  // finger id for touches
    InputButton button = InputButton::Left;
    Vector2 position;
    Vector2 delta;  // since the previous frame
    Vector2 pressPosition;
    Vector2 scrollDelta;

    Ptr<GameObject> pointerEnter;     // the raycast object the pointer is over (hover)
    Ptr<GameObject> pointerPress;     // the object that took the press (down handler, else click handler)
    Ptr<GameObject> rawPointerPress;  // the raycast object under the press
    Ptr<GameObject> lastPress;
    Ptr<GameObject> pointerDrag;  // the object that would take a drag
    std::vector<Ptr<GameObject>> hovered;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0.0f;  // unscaled seconds of the last press

    Camera* pressEventCamera() const { return pointerPressRaycast.eventCamera.get(); }
    Camera* enterEventCamera() const { return pointerCurrentRaycast.eventCamera.get(); }
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.0f; }
};

}  // namespace th
