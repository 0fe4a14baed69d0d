/*
 * Turns the frame's touches and mouse state into UI events. Process runs once a frame: it drops
 * finished pointers, then takes each touch, or the mouse when there are no touches, through a
 * raycast, press and release, hover, and drag. What must last between frames, such as the pressed
 * object, the drag target and the hovered chain, lives in one PointerEventData per pointer id in
 * pointers_. Handlers run in the middle of these steps and may destroy objects or disable the
 * system, so targets are held in Ptr handles and a full release waits until processing ends.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/EnabledSet.h"

#include <algorithm>
#include <span>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/Touch.h"
#include "platform/log/Debug.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/UISystem.h"

namespace th {

namespace {

// Returns the nearest ancestor of a that is also b or above it; an object counts as its own
// ancestor. Null when either is null or they lie in separate trees.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* ta = a->transform(); ta; ta = ta->parent()) {
        for (Transform* tb = b->transform(); tb; tb = tb->parent()) {
            if (ta == tb) return ta->gameObject();
        }
    }
    return nullptr;
}

// Changing the pressed object remembers the previous one, for counting repeated clicks.
void SetPress(PointerEventData& p, GameObject* go) {
    // Setting the same object again must leave lastPress alone. When a drag has already cleared
    // the press, the later release clears it once more, and without this return lastPress would be
    // lost.
    if (p.pointerPress.get() == go) return;
    p.lastPress = p.pointerPress;
    p.pointerPress = go;
}

}  // namespace

EventSystem* EventSystem::current() {
    auto& systems = EnabledSet<EventSystem>::items();
    return systems.empty() ? nullptr : systems.front();
}

void EventSystem::OnEnable() {
    EnabledSet<EventSystem>::Add(this);
    UISystem::EnsureInstalled();
    mouseActive_ = false;
    // Taken as the baseline so that the mouse's resting place does not count as movement in the
    // first frame.
    lastMousePosition_ = Vector2(Input::mousePosition());
}

void EventSystem::OnDisable() {
    // Switched off by one of its own handlers: let go once the frame's events are done.
    if (processing_) {
        // ReleaseAll empties pointers_, while the running step still holds a reference to an entry
        // in it, so Process does the release afterwards.
        releasePending_ = true;
    } else {
        ReleaseAll();
    }
    EnabledSet<EventSystem>::Remove(this);
}

void EventSystem::ReleaseAll() {
    for (auto& [id, p] : pointers_)
        HandlePointerExitAndEnter(p, nullptr);
    pointers_.clear();
    releasedLastFrame_.clear();
    SetSelectedGameObject(nullptr);
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    // A select or deselect handler that calls back in here is refused, as the outer call is still
    // between its two events.
    if (selecting_) {
        Debug::LogError("EventSystem: the selection was changed again while it was being changed");
        return;
    }
    if (selected_.get() == go) return;
    selecting_ = true;
    BaseEventData data;
    // Sent before selected_ changes, so the handler still sees the old object as the selection.
    ExecuteEvents::Execute(selected_.get(), data, &IDeselectHandler::OnDeselect);
    selected_ = go;
    ExecuteEvents::Execute(go, data, &ISelectHandler::OnSelect);
    selecting_ = false;
}

bool EventSystem::IsPointerOverGameObject() const {
    for (const auto& [id, p] : pointers_)
        if (p.pointerCurrentRaycast.isValid()) return true;
    return false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* p = GetPointerData(pointerId);
    return p && p->pointerCurrentRaycast.isValid();
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

// Fills results with the topmost hit first: canvases are taken from the top of the draw order
// down, and the hits within each are reversed.
void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) {
    results.clear();
    std::vector<Canvas*> roots = Canvas::RootCanvasesInDrawOrder();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        Canvas* canvas = *it;
        if (!canvas->isActiveAndEnabled()) continue;
        Camera* cam = canvas->eventCamera();
        if (canvas->effectiveRenderMode() != RenderMode::ScreenSpaceOverlay) {
            // A canvas seen through a camera takes points only inside that camera's viewport, and
            // none without a camera.
            if (!cam || !cam->pixelRect().Contains(screenPoint)) continue;
        }
        Ray ray = RectTransformUtility::ScreenPointToRay(cam, screenPoint);
        // Marks where this canvas's hits begin, so the reversal below leaves those of the canvases
        // above it in place.
        size_t first = results.size();
        int depth = 0;
        canvas->ForEachGraphic([&](Graphic* g) {
            // Counts graphics that are not hit too, so depth is the place in the canvas's drawing
            // order: if only the first and fourth are hit, they get 0 and 3.
            int d = depth++;
            if (!g->raycastTarget || !g->Raycast(screenPoint, cam)) return;
            RaycastResult r;
            r.gameObject = g->gameObject();
            r.graphic = g;
            r.canvas = canvas;
            r.eventCamera = cam;
            r.depth = d;
            r.sortingOrder = canvas->sortingOrder;
            r.screenPosition = screenPoint;
            RectTransformUtility::ScreenPointToWorldPointInRectangle(g->rectTransform(), screenPoint, cam,
                                                                     r.worldPosition);
            r.distance = cam ? Vector3::Distance(ray.origin, r.worldPosition) : 0.0f;
            results.push_back(std::move(r));
        });
        // Visited parents first; the last drawn is on top.
        std::reverse(results.begin() + static_cast<std::ptrdiff_t>(first), results.end());
    }
}

PointerEventData& EventSystem::PointerFor(int id, Vector2 position, bool& created) {
    auto it = pointers_.find(id);
    created = it == pointers_.end();
    if (created) {
        it = pointers_.emplace(id, PointerEventData{}).first;
        it->second.pointerId = id;
        it->second.position = position;
    }
    return it->second;
}

void EventSystem::Raycast(PointerEventData& p) {
    std::vector<RaycastResult> hits;
    RaycastAll(p.position, hits);
    // Only the topmost hit is kept; with none, an empty result replaces last frame's target.
    p.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
}

void EventSystem::Process() {
    // Repeated calls in one frame do nothing, so a press is not delivered twice, and a handler
    // cannot start a nested run.
    if (processedFrame_ == Time::frameCount() || processing_) return;
    processedFrame_ = Time::frameCount();
    processing_ = true;
    ProcessPointers();
    processing_ = false;
    if (releasePending_) {
        releasePending_ = false;
        ReleaseAll();
    }
}

void EventSystem::ProcessPointers() {
    // A lifted finger's data is kept until the next run, so GetPointerData can still find it for
    // the rest of the frame in which it ended.
    for (int id : releasedLastFrame_)
        pointers_.erase(id);
    releasedLastFrame_.clear();

    std::span<const Touch> touches = Input::touches();
    // Fingers that vanished without ending (input reset, focus loss) are let go quietly.
    std::vector<int> vanished;
    // The ids are gathered first because erasing inside this loop would invalidate its iterator.
    for (auto& [id, p] : pointers_) {
        if (id == PointerEventData::kMousePointerId) continue;
        bool present = std::any_of(touches.begin(), touches.end(),
                                   [&, fid = id](const Touch& t) { return t.fingerId == fid; });
        if (!present) vanished.push_back(id);
    }
    for (int id : vanished) {
        // The hovered objects get their exit events, but no pointer up, click or end of drag is
        // sent.
        HandlePointerExitAndEnter(pointers_[id], nullptr);
        pointers_.erase(id);
    }

    // Copy: handlers may read Input, which is stable for the frame anyway.
    std::vector<Touch> frameTouches(touches.begin(), touches.end());
    for (const Touch& t : frameTouches)
        ProcessTouch(t);

    Vector2 mouse(Input::mousePosition());
    if (!frameTouches.empty()) {
        // Fingers drive the mouse position too; the mouse pointer waits until the mouse itself moves.
        if (auto it = pointers_.find(PointerEventData::kMousePointerId); it != pointers_.end()) {
            HandlePointerExitAndEnter(it->second, nullptr);
            pointers_.erase(it);
        }
        mouseActive_ = false;
    } else {
        // The mouse wakes on movement or a left press; until then it has no pointer and so hovers
        // over nothing.
        if (!mouseActive_ && (mouse != lastMousePosition_ || Input::GetMouseButtonDown(0)))
            mouseActive_ = true;
        if (mouseActive_) ProcessMouse();
    }
    lastMousePosition_ = mouse;
}

void EventSystem::ProcessTouch(const Touch& touch) {
    bool created = false;
    PointerEventData& p = PointerFor(touch.fingerId, touch.position, created);
    bool pressed = touch.phase == TouchPhase::Began;
    bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    // Must come before position is overwritten: going from x 100 to 108 gives a delta of 8. A new
    // touch has no earlier point, so its delta is zero.
    p.delta = (created || pressed) ? Vector2::zero() : touch.position - p.position;
    p.position = touch.position;
    p.button = PointerEventData::InputButton::Left;
    p.scrollDelta = Vector2::zero();
    Raycast(p);
    ProcessPress(p, pressed, released, true);
    // ProcessPress has already sent the exits, so going on to ProcessMove would enter the object
    // under the lifted finger again.
    if (released) {
        releasedLastFrame_.push_back(touch.fingerId);
        return;
    }
    ProcessMove(p);
    ProcessDrag(p);
}

void EventSystem::ProcessMouse() {
    Vector2 mouse(Input::mousePosition());
    bool created = false;
    PointerEventData& p = PointerFor(PointerEventData::kMousePointerId, mouse, created);
    p.delta = created ? Vector2::zero() : mouse - p.position;
    p.position = mouse;
    p.button = PointerEventData::InputButton::Left;
    p.scrollDelta = Input::mouseScrollDelta();
    Raycast(p);
    ProcessPress(p, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), false);
    ProcessMove(p);
    ProcessDrag(p);
    if (p.IsScrolling())
        ExecuteEvents::ExecuteHierarchy(p.pointerCurrentRaycast.gameObject.get(), p,
                                        &IScrollHandler::OnScroll);
}

void EventSystem::DeselectIfSelectionChanged(GameObject* pressedTarget) {
    // The selection survives only when the press resolves to the object already selected. A press
    // on empty space resolves to null and clears it.
    GameObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(pressedTarget);
    if (selectHandler != selected_.get()) SetSelectedGameObject(nullptr);
}

void EventSystem::ProcessPress(PointerEventData& p, bool pressed, bool released, bool isTouch) {
    // Handlers may destroy objects (even at once): every object is held by a checked handle here.
    const Ptr<GameObject> over = p.pointerCurrentRaycast.gameObject;
    // Press and release are separate checks, press first, so a click that begins and ends within
    // one frame gets both.
    if (pressed) {
        p.eligibleForClick = true;
        p.delta = Vector2::zero();
        p.dragging = false;
        p.useDragThreshold = true;
        p.pressPosition = p.position;
        p.pointerPressRaycast = p.pointerCurrentRaycast;
        DeselectIfSelectionChanged(over.get());
        // A finger does not hover before it lands, so enter is sent here to reach the object ahead
        // of pointer down.
        if (isTouch && p.pointerEnter.get() != over.get()) HandlePointerExitAndEnter(p, over.get());

        Ptr<GameObject> newPressed = ExecuteEvents::GetEventHandler<IPointerDownHandler>(over.get());
        if (newPressed) {
            ExecuteEvents::Execute(newPressed.get(), p, &IPointerDownHandler::OnPointerDown);
        } else {
            // An object that handles only clicks still has to be recorded as pressed, or the
            // release would find nothing to click.
            newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.get());
        }
        float now = Time::unscaledTime();
        // lastPress is the object released before this press, and clickTime is when that press
        // began. A second press on the same object within kMultiClickSeconds counts 2; a slower
        // one, or one on another object, starts again at 1.
        if (newPressed && newPressed.get() == p.lastPress.get()) {
            p.clickCount = now - p.clickTime < kMultiClickSeconds ? p.clickCount + 1 : 1;
        } else {
            p.clickCount = 1;
        }
        SetPress(p, newPressed.get());
        p.rawPointerPress = over;
        p.clickTime = now;
        // Found apart from the pressed object, so a button inside a scrolling list can take the
        // press while the list takes the drag.
        p.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over.get());
        if (p.pointerDrag) {
            Ptr<GameObject> drag = p.pointerDrag;
            ExecuteEvents::Execute(drag.get(), p,
                                   &IInitializePotentialDragHandler::OnInitializePotentialDrag);
        }
    }
    if (released) {
        Ptr<GameObject> press = p.pointerPress;
        ExecuteEvents::Execute(press.get(), p, &IPointerUpHandler::OnPointerUp);
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.get());
        // A click needs the release to resolve to the pressed object. Pressing a button's label
        // and letting go on its icon counts, since both lead up to the button. Drop is tried only
        // when there is no click.
        if (press && press.get() == clickHandler && p.eligibleForClick) {
            ExecuteEvents::Execute(press.get(), p, &IPointerClickHandler::OnPointerClick);
        } else if (p.pointerDrag && p.dragging) {
            ExecuteEvents::ExecuteHierarchy(over.get(), p, &IDropHandler::OnDrop);
        }
        p.eligibleForClick = false;
        SetPress(p, nullptr);
        p.rawPointerPress = nullptr;
        // End of drag comes after drop, and the drag fields are cleared after both, so either
        // handler can still read pointerDrag.
        if (p.pointerDrag && p.dragging) {
            Ptr<GameObject> drag = p.pointerDrag;
            ExecuteEvents::Execute(drag.get(), p, &IEndDragHandler::OnEndDrag);
        }
        p.dragging = false;
        p.pointerDrag = nullptr;
        // A lifted finger leaves everything. The mouse stays, so if its target differs it exits
        // the whole hovered chain and enters the new one afresh, shared ancestors included.
        if (isTouch) {
            HandlePointerExitAndEnter(p, nullptr);
        } else if (over.get() != p.pointerEnter.get()) {
            HandlePointerExitAndEnter(p, nullptr);
            HandlePointerExitAndEnter(p, over.get());
        }
    }
}

void EventSystem::ProcessMove(PointerEventData& p) {
    HandlePointerExitAndEnter(p, p.pointerCurrentRaycast.gameObject.get());
}

void EventSystem::ProcessDrag(PointerEventData& p) {
    if (!p.IsPointerMoving() || !p.pointerDrag) return;
    Ptr<GameObject> drag = p.pointerDrag;
    if (!p.dragging) {
        float threshold = static_cast<float>(pixelDragThreshold);
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 100 and
        // starts the drag, while (6, 7) gives 85 and does not.
        bool farEnough = (p.pressPosition - p.position).sqrMagnitude() >= threshold * threshold;
        if (!p.useDragThreshold || farEnough) {
            ExecuteEvents::Execute(drag.get(), p, &IBeginDragHandler::OnBeginDrag);
            p.dragging = true;
        }
    }
    if (!p.dragging) return;
    // A press that became a drag of another object is released at once and gives no click.
    if (p.pointerPress.get() != drag.get()) {
        Ptr<GameObject> press = p.pointerPress;
        ExecuteEvents::Execute(press.get(), p, &IPointerUpHandler::OnPointerUp);
        // Keeps the coming release from counting as a click, even if it happens over the object
        // first pressed.
        p.eligibleForClick = false;
        SetPress(p, nullptr);
        p.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute(drag.get(), p, &IDragHandler::OnDrag);
}

// Exit goes to the objects from the old target up to (not including) the first one shared with the
// new target, enter to those from the new target up to it.
void EventSystem::HandlePointerExitAndEnter(PointerEventData& p, GameObject* newEnterRaw) {
    const Ptr<GameObject> newEnter = newEnterRaw;
    const Ptr<GameObject> current = p.pointerEnter;
    if (!newEnter || !current) {
        std::vector<Ptr<GameObject>> hovered = p.hovered;
        // Emptied before the handlers run, which is why the loop works on a copy.
        p.hovered.clear();
        for (auto& h : hovered)
            ExecuteEvents::Execute(h.get(), p, &IPointerExitHandler::OnPointerExit);
        if (!newEnter) {
            p.pointerEnter = nullptr;
            return;
        }
    }
    // Reached each frame while the pointer rests on one object, so staying put sends no events.
    if (current && current.get() == newEnter.get()) return;
    GameObject* common = FindCommonRoot(current.get(), newEnter.get());
    // Lists the chain as handles before any handler runs, so one that moves or destroys objects
    // does not upset the walk. Going between two buttons in one panel, the chains stop below the
    // panel, which gets neither exit nor enter.
    auto chain = [&](GameObject* from) {
        std::vector<Ptr<GameObject>> objects;
        for (Transform* t = from ? from->transform() : nullptr; t && t->gameObject() != common;
             t = t->parent())
            objects.emplace_back(t->gameObject());
        return objects;
    };
    for (auto& go : chain(current.get())) {
        // Also clears out handles whose objects have since been destroyed.
        std::erase_if(p.hovered, [&](const Ptr<GameObject>& h) { return !h || h.get() == go.get(); });
        ExecuteEvents::Execute(go.get(), p, &IPointerExitHandler::OnPointerExit);
    }
    // Set between the two passes: exit handlers still see the old target, enter handlers the new
    // one.
    p.pointerEnter = newEnter;
    for (auto& go : chain(newEnter.get())) {
        // An earlier enter handler may have destroyed this object; it must not be added to
        // hovered.
        if (!go) continue;
        p.hovered.push_back(go);
        ExecuteEvents::Execute(go.get(), p, &IPointerEnterHandler::OnPointerEnter);
    }
}

}  // namespace th
