#include "platform/ui/EventSystem.h"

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

std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> systems;
    static bool hooked = [] {
        Engine::AddResetHook([] { systems.clear(); });
        return true;
    }();
    (void)hooked;
    return systems;
}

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
    if (p.pointerPress.get() == go) return;
    p.lastPress = p.pointerPress;
    p.pointerPress = go;
}

}  // namespace

EventSystem* EventSystem::current() {
    auto& systems = Systems();
    return systems.empty() ? nullptr : systems.front();
}

void EventSystem::OnEnable() {
    Systems().push_back(this);
    UISystem::EnsureInstalled();
    mouseActive_ = false;
    lastMousePosition_ = Vector2(Input::mousePosition());
}

void EventSystem::OnDisable() {
    ReleaseAll();
    auto& systems = Systems();
    systems.erase(std::remove(systems.begin(), systems.end(), this), systems.end());
}

void EventSystem::ReleaseAll() {
    for (auto& [id, p] : pointers_)
        HandlePointerExitAndEnter(p, nullptr);
    pointers_.clear();
    releasedLastFrame_.clear();
    SetSelectedGameObject(nullptr);
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (selecting_) {
        Debug::LogError("EventSystem: the selection was changed again while it was being changed");
        return;
    }
    if (selected_.get() == go) return;
    selecting_ = true;
    BaseEventData data;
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

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) {
    results.clear();
    std::vector<Canvas*> roots = Canvas::RootCanvasesInDrawOrder();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        Canvas* canvas = *it;
        if (!canvas->isActiveAndEnabled()) continue;
        Camera* cam = canvas->eventCamera();
        if (canvas->effectiveRenderMode() != RenderMode::ScreenSpaceOverlay) {
            if (!cam || !cam->pixelRect().Contains(screenPoint)) continue;
        }
        Ray ray = RectTransformUtility::ScreenPointToRay(cam, screenPoint);
        size_t first = results.size();
        int depth = 0;
        canvas->ForEachGraphic([&](Graphic* g) {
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
    p.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
}

void EventSystem::Process() {
    if (processedFrame_ == Time::frameCount()) return;
    processedFrame_ = Time::frameCount();

    for (int id : releasedLastFrame_)
        pointers_.erase(id);
    releasedLastFrame_.clear();

    std::span<const Touch> touches = Input::touches();
    // Fingers that vanished without ending (input reset, focus loss) are let go quietly.
    std::vector<int> vanished;
    for (auto& [id, p] : pointers_) {
        if (id == PointerEventData::kMousePointerId) continue;
        bool present =
            std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == id; });
        if (!present) vanished.push_back(id);
    }
    for (int id : vanished) {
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
    p.delta = (created || pressed) ? Vector2::zero() : touch.position - p.position;
    p.position = touch.position;
    p.button = PointerEventData::InputButton::Left;
    p.scrollDelta = Vector2::zero();
    Raycast(p);
    ProcessPress(p, pressed, released, true);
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
    GameObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(pressedTarget);
    if (selectHandler != selected_.get()) SetSelectedGameObject(nullptr);
}

void EventSystem::ProcessPress(PointerEventData& p, bool pressed, bool released, bool isTouch) {
    GameObject* over = p.pointerCurrentRaycast.gameObject.get();
    if (pressed) {
        p.eligibleForClick = true;
        p.delta = Vector2::zero();
        p.dragging = false;
        p.useDragThreshold = true;
        p.pressPosition = p.position;
        p.pointerPressRaycast = p.pointerCurrentRaycast;
        DeselectIfSelectionChanged(over);
        if (isTouch && p.pointerEnter.get() != over) HandlePointerExitAndEnter(p, over);

        GameObject* newPressed =
            ExecuteEvents::ExecuteHierarchy(over, p, &IPointerDownHandler::OnPointerDown);
        if (!newPressed) newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        float now = Time::unscaledTime();
        if (newPressed && newPressed == p.lastPress.get()) {
            p.clickCount = now - p.clickTime < kMultiClickSeconds ? p.clickCount + 1 : 1;
        } else {
            p.clickCount = 1;
        }
        SetPress(p, newPressed);
        p.rawPointerPress = over;
        p.clickTime = now;
        p.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
        if (p.pointerDrag)
            ExecuteEvents::Execute(p.pointerDrag.get(), p,
                                   &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
    if (released) {
        ExecuteEvents::Execute(p.pointerPress.get(), p, &IPointerUpHandler::OnPointerUp);
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        if (p.pointerPress && p.pointerPress.get() == clickHandler && p.eligibleForClick) {
            ExecuteEvents::Execute(p.pointerPress.get(), p, &IPointerClickHandler::OnPointerClick);
        } else if (p.pointerDrag && p.dragging) {
            ExecuteEvents::ExecuteHierarchy(over, p, &IDropHandler::OnDrop);
        }
        p.eligibleForClick = false;
        SetPress(p, nullptr);
        p.rawPointerPress = nullptr;
        if (p.pointerDrag && p.dragging)
            ExecuteEvents::Execute(p.pointerDrag.get(), p, &IEndDragHandler::OnEndDrag);
        p.dragging = false;
        p.pointerDrag = nullptr;
        if (isTouch) {
            HandlePointerExitAndEnter(p, nullptr);
        } else if (over != p.pointerEnter.get()) {
            HandlePointerExitAndEnter(p, nullptr);
            HandlePointerExitAndEnter(p, over);
        }
    }
}

void EventSystem::ProcessMove(PointerEventData& p) {
    HandlePointerExitAndEnter(p, p.pointerCurrentRaycast.gameObject.get());
}

void EventSystem::ProcessDrag(PointerEventData& p) {
    if (!p.IsPointerMoving() || !p.pointerDrag) return;
    if (!p.dragging) {
        float threshold = static_cast<float>(pixelDragThreshold);
        bool farEnough = (p.pressPosition - p.position).sqrMagnitude() >= threshold * threshold;
        if (!p.useDragThreshold || farEnough) {
            ExecuteEvents::Execute(p.pointerDrag.get(), p, &IBeginDragHandler::OnBeginDrag);
            p.dragging = true;
        }
    }
    if (!p.dragging) return;
    // A press that became a drag of another object is released at once and gives no click.
    if (p.pointerPress.get() != p.pointerDrag.get()) {
        ExecuteEvents::Execute(p.pointerPress.get(), p, &IPointerUpHandler::OnPointerUp);
        p.eligibleForClick = false;
        SetPress(p, nullptr);
        p.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute(p.pointerDrag.get(), p, &IDragHandler::OnDrag);
}

void EventSystem::HandlePointerExitAndEnter(PointerEventData& p, GameObject* newEnter) {
    GameObject* current = p.pointerEnter.get();
    if (!newEnter || !current) {
        std::vector<Ptr<GameObject>> hovered = p.hovered;
        for (auto& h : hovered)
            ExecuteEvents::Execute(h.get(), p, &IPointerExitHandler::OnPointerExit);
        p.hovered.clear();
        if (!newEnter) {
            p.pointerEnter = nullptr;
            return;
        }
    }
    if (current == newEnter) return;
    GameObject* common = FindCommonRoot(current, newEnter);
    if (current) {
        for (Transform* t = current->transform(); t; t = t->parent()) {
            GameObject* go = t->gameObject();
            if (go == common) break;
            ExecuteEvents::Execute(go, p, &IPointerExitHandler::OnPointerExit);
            std::erase_if(p.hovered, [&](const Ptr<GameObject>& h) { return h.get() == go || !h; });
        }
    }
    p.pointerEnter = newEnter;
    for (Transform* t = newEnter->transform(); t && t->gameObject() != common; t = t->parent()) {
        ExecuteEvents::Execute(t->gameObject(), p, &IPointerEnterHandler::OnPointerEnter);
        p.hovered.emplace_back(t->gameObject());
    }
}

}  // namespace th
