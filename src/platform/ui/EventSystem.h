#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ptr.h"
#include "platform/math/Vector2.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RaycastResult.h"

namespace th {

struct Touch;

// Turns the frame's pointer input into UI events. The current event system (the first enabled one)
// runs once a frame from the UI library's EarlyUpdate hook, after Input has taken the frame's events
// and the canvases were refreshed, so widget callbacks (a button's onClick) run before any Update of
// that frame. It only reads Input: the game still sees every touch and click (a tap on a button is
// also a tap for the level controller).
//
// Pointers: every touch by its finger id; the mouse (id -1, left button) while no finger is down and
// once it has moved or been pressed since the last touch (a touch also drives the mouse position).
// Each pointer's target is the topmost raycast target under it (see RaycastAll). Events:
// enter/exit as the target changes; down on press (bubbling to the nearest handler; the press goes to
// the down handler, or else to the nearest click handler); up to the pressed object on release; click
// when the release happens over the object that took the press; begin drag / drag once the pointer
// has moved pixelDragThreshold pixels from the press (to the nearest drag handler above the pressed
// target; a press that turns into a drag of another object gets its up at once and no click); end
// drag and drop on release; scroll for the mouse wheel.
class EventSystem : public Behaviour {
public:
    // Pixels a pointer must move from its press before a drag begins.
    int pixelDragThreshold = 10;
    // Presses closer together than this count up clickCount.
    static constexpr float kMultiClickSeconds = 0.3f;

    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Sends deselect to the old selection and select to the new one.
    void SetSelectedGameObject(GameObject* go);

    // Whether any pointer (the mouse or a finger) is over a UI raycast target this frame; a pointer
    // released this frame still counts for that frame.
    bool IsPointerOverGameObject() const;
    bool IsPointerOverGameObject(int pointerId) const;
    // The tracked pointer of that id, or null.
    const PointerEventData* GetPointerData(int pointerId) const;

    // Every raycast target under a screen point, topmost first: root canvases by Canvas::IsAbove,
    // then within a canvas later in the hierarchy first (children over parents, later siblings over
    // earlier ones). Skips inactive objects, disabled graphics and canvases, raycastTarget false, and
    // graphics below a canvas group that does not block raycasts.
    static void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results);

    // Handles this frame's input now; runs at most once a frame (the frame hook calls it).
    void Process();

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool receivesUpdates() const override { return false; }

private:
    void ProcessPointers();
    PointerEventData& PointerFor(int id, Vector2 position, bool& created);
    void ProcessTouch(const Touch& touch);
    void ProcessMouse();
    void ProcessPress(PointerEventData& p, bool pressed, bool released, bool isTouch);
    void ProcessMove(PointerEventData& p);
    void ProcessDrag(PointerEventData& p);
    void HandlePointerExitAndEnter(PointerEventData& p, GameObject* newEnter);
    void Raycast(PointerEventData& p);
    void DeselectIfSelectionChanged(GameObject* pressedTarget);
    void ReleaseAll();

    std::map<int, PointerEventData> pointers_;
    std::vector<int> releasedLastFrame_;
    Ptr<GameObject> selected_;
    bool selecting_ = false;
    bool processing_ = false;
    bool releasePending_ = false;
    bool mouseActive_ = false;
    Vector2 lastMousePosition_;
    int64_t processedFrame_ = -1;
};

}  // namespace th
