/*
 * Owns the game objects in one static state and drives them frame by frame. NewGameObject
 * registers an object; enabling a component puts it in the update and start lists, which Step
 * walks between the hook phases, and disabling it blanks its slots. QueueDestroy defers
 * destruction to the end of Step, where DestroyNow sends the closing messages and then frees the
 * memory. Callbacks may create, disable or destroy things in the middle of a loop, so many loops
 * here use snapshots, handles or indices and check again after each call.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <map>
#include <string>

#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneData.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjector.h"
#include "platform/log/Debug.h"
#include "platform/time/Time.h"

namespace th {

namespace {

struct PendingDestroy {
    std::shared_ptr<ObjectHandle> handle;
    double atTime;
};

struct Hook {
    int id;
    Engine::Phase phase;
    std::function<void()> fn;
    bool persistent;
};

struct EngineState {
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Component*> updateList;
    // Count of null slots in updateList. Removal only blanks a slot, so the indices of other
    // components stay valid while RunUpdates is looping; Step squeezes the holes out later.
    size_t updateHoles = 0;
    std::vector<Component*> startList;
    std::vector<PendingDestroy> destroyQueue;
    std::vector<Hook> hooks;
    int nextHookId = 0;
    std::vector<std::function<void()>> resetHooks;
    std::vector<std::pair<int, std::function<void(Component*)>>> disabledListeners;
    std::unique_ptr<Clock> clock = std::make_unique<FixedClock>();
    int suppressDepth = 0;
    bool inFrame = false;
};

EngineState& S() {
    static EngineState state;
    return state;
}

void RunHooks(Engine::Phase phase) {
    // Hooks may add or remove hooks; run a snapshot of ids and skip removed ones.
    std::vector<int> ids;
    for (const Hook& h : S().hooks)
        if (h.phase == phase) ids.push_back(h.id);
    for (int id : ids) {
        auto it = std::find_if(S().hooks.begin(), S().hooks.end(), [&](const Hook& h) { return h.id == id; });
        if (it == S().hooks.end()) continue;
        // Copied because the hook may remove itself, which would destroy the function while it is
        // running.
        auto fn = it->fn;
        fn();
    }
}

}  // namespace

// Bookkeeping that reaches into components; a friend of Component.
struct EngineDetail {
    static void RemoveFromUpdateList(Component* c) {
        if (c->updateIndex_ < 0) return;
        S().updateList[static_cast<size_t>(c->updateIndex_)] = nullptr;
        c->updateIndex_ = -1;
        ++S().updateHoles;
    }

    static void RemoveFromStartList(Component* c) {
        if (c->startIndex_ < 0) return;
        S().startList[static_cast<size_t>(c->startIndex_)] = nullptr;
        c->startIndex_ = -1;
    }

    static void CompactUpdateList() {
        auto& list = S().updateList;
        // Write position: live entries slide down over the holes in order. For [A, null, B], B
        // moves from 2 to 1, its updateIndex_ becomes 1 and the size becomes 2.
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[r]->updateIndex_ = static_cast<int>(w);
            list[w++] = list[r];
        }
        list.resize(w);
        S().updateHoles = 0;
    }

    // Start runs once, just before a component's first Update. Components enabled during a Start get
    // theirs in the same pass.
    static void RunPendingStarts() {
        while (!S().startList.empty()) {
            std::vector<Component*> batch;
            // Swapping leaves an empty list, so components enabled by a Start below queue for the
            // next round of the outer loop.
            batch.swap(S().startList);
            // The stored indices refer to the list just swapped out; left alone, a later removal
            // would blank a wrong slot in the new one.
            for (Component* c : batch)
                if (c) c->startIndex_ = -1;
            for (Component* c : batch) {
                // An earlier Start in the batch may have disabled this component; started_ then
                // stays false, so enabling it again queues it again. One disabled and re-enabled
                // meanwhile is in both lists, and started_ stops a second Start.
                if (!c || c->started_ || !c->enabledActive_) continue;
                c->started_ = true;
                c->Start();
            }
        }
    }

    static void RunUpdates(bool late) {
        auto& list = S().updateList;
        // Fixed before the loop, so components appended by a callback wait for a later pass.
        // Indexing, unlike iterators, survives the vector growing.
        size_t n = list.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = list[i];
            if (!c || !c->started_) continue;
            if (late) {
                c->LateUpdate();
            } else {
                c->Update();
            }
        }
    }

    static void ForEachLiveComponent(const std::function<void(Component*)>& fn) {
        // Handles are gathered first because a callback may change the object and component lists.
        // A component disabled by an earlier callback is still called; a destroyed one is skipped.
        std::vector<std::shared_ptr<ObjectHandle>> handles;
        for (const auto& go : S().objects) {
            if (!go->activeInHierarchy()) continue;
            for (const auto& c : go->components())
                if (c->enabledActive_) handles.push_back(c->handle());
        }
        for (auto& h : handles)
            if (h->object) fn(static_cast<Component*>(h->object));
    }
};

namespace {

void ProcessDestroyQueue() {
    double now = Time::timeAsDouble();
    // Destroying may queue more destroys (OnDestroy of one object destroying another): loop.
    for (int guard = 0; guard < 64; ++guard) {
        // Due entries leave the queue before any is destroyed, since OnDestroy may push to it.
        // After 64 rounds, whatever is still due stays queued for the next call.
        std::vector<PendingDestroy> due;
        auto& q = S().destroyQueue;
        for (auto it = q.begin(); it != q.end();) {
            if (it->atTime <= now) {
                due.push_back(std::move(*it));
                it = q.erase(it);
            } else {
                ++it;
            }
        }
        if (due.empty()) return;
        for (auto& d : due) {
            if (d.handle->object) Engine::DestroyNow(d.handle->object);
        }
    }
}

// Appends parents before their children, depth first. For A with children B and C, where B holds
// D, the result is A, B, D, C.
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* child : go->transform()->children())
        CollectSubtree(child->gameObject(), out);
}

}  // namespace

void Engine::Reset() {
    EngineState& s = S();
    // Tear down without messages: tests start from nothing.
    s.updateList.clear();
    s.startList.clear();
    s.destroyQueue.clear();
    s.updateHoles = 0;
    while (!s.objects.empty()) {
        std::unique_ptr<GameObject> go = std::move(s.objects.back());
        s.objects.pop_back();
        for (auto& c : go->components_) {
            c->updateIndex_ = -1;
            c->startIndex_ = -1;
        }
        go->transform_->parent_ = nullptr;
        go->transform_->children_.clear();
    }
    std::erase_if(s.hooks, [](const Hook& h) { return !h.persistent; });
    s.suppressDepth = 0;
    s.inFrame = false;
    s.clock = std::make_unique<FixedClock>();
    Time::Reset();
    InputInjector::Reset();
    SceneManager::ResetForEngine();
    Application::ResetForEngine();
    Screen::ResetForEngine();
    for (auto& h : s.resetHooks)
        h();
}

void Engine::Shutdown() {
    SendApplicationQuit();
    SceneManager::UnloadEverything();
    ProcessDestroyQueue();
}

void Engine::Step() {
    Step(S().clock->NextFrameSeconds());
}

void Engine::Step(double realSeconds) {
    EngineState& s = S();
    s.inFrame = true;
    Time::BeginFrame(realSeconds);
    Input::BeginFrame(Time::unscaledDeltaTime());
    RunHooks(Phase::EarlyUpdate);
    SceneManager::AdvanceOperations();
    EngineDetail::RunPendingStarts();
    EngineDetail::RunUpdates(false);
    RunHooks(Phase::AfterUpdate);
    EngineDetail::RunUpdates(true);
    RunHooks(Phase::AfterLateUpdate);
    RunHooks(Phase::EndOfFrame);
    ProcessDestroyQueue();
    // Compaction moves entries, so it runs here, outside the update loops. With 300 slots, 75
    // holes are left alone (75 * 4 is not above 300) and 76 trigger it; 64 holes or fewer are
    // tolerated in a list of any size.
    if (s.updateHoles > 64 && s.updateHoles * 4 > s.updateList.size()) EngineDetail::CompactUpdateList();
    s.inFrame = false;
}

int64_t Engine::Run(int64_t frames) {
    int64_t stepped = 0;
    while ((frames < 0 || stepped < frames) && !Application::quitRequested()) {
        Step();
        ++stepped;
    }
    return stepped;
}

void Engine::SetClock(std::unique_ptr<Clock> clock) {
    S().clock = std::move(clock);
}

FixedClock* Engine::fixedClock() {
    return dynamic_cast<FixedClock*>(S().clock.get());
}

int Engine::AddFrameHook(Phase phase, std::function<void()> hook, bool persistent) {
    int id = ++S().nextHookId;
    S().hooks.push_back({id, phase, std::move(hook), persistent});
    return id;
}

void Engine::RemoveFrameHook(int id) {
    auto& hooks = S().hooks;
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [&](const Hook& h) { return h.id == id; }),
                hooks.end());
}

void Engine::AddResetHook(std::function<void()> hook) {
    S().resetHooks.push_back(std::move(hook));
}

void Engine::SendApplicationPause(bool paused) {
    EngineDetail::ForEachLiveComponent([&](Component* c) { c->OnApplicationPause(paused); });
}

void Engine::SendApplicationQuit() {
    EngineDetail::ForEachLiveComponent([](Component* c) { c->OnApplicationQuit(); });
}

size_t Engine::objectCount() {
    return S().objects.size();
}
bool Engine::isInFrame() {
    return S().inFrame;
}

GameObject* Engine::NewGameObject(SceneData* scene) {
    auto go = std::unique_ptr<GameObject>(new GameObject());
    GameObject* raw = go.get();
    raw->registryIndex_ = S().objects.size();
    S().objects.push_back(std::move(go));
    auto t = std::make_unique<Transform>();
    t->gameObject_ = raw;
    t->cloner_ = &GameObject::CloneAs<Transform>;
    raw->transform_ = t.get();
    // The transform takes slot 0, where ReplaceTransform and the GameObject destructor expect it.
    // It is added directly, without OnComponentAdded, so no messages go out while the object is
    // still being set up.
    raw->components_.push_back(std::move(t));
    raw->sceneData_ = scene;
    if (scene) scene->roots.push_back(raw);
    return raw;
}

SceneData* Engine::sceneForNewObjects() {
    return SceneManager::sceneForNewObjects();
}

void Engine::SuppressLifecycle(bool suppress) {
    // Calls must come in pairs: an extra false would push the depth below zero and cancel a later
    // true.
    S().suppressDepth += suppress ? 1 : -1;
}
bool Engine::lifecycleSuppressed() {
    return S().suppressDepth > 0;
}

void Engine::ActivateIfActive(GameObject* go) {
    if (!lifecycleSuppressed() && go->activeInHierarchy()) OnBecameActive(go);
}

void Engine::EnableComponent(Component* c) {
    if (c->enabledActive_) return;
    // Set before OnEnable, so a nested call from that callback returns at once instead of sending
    // it twice.
    c->enabledActive_ = true;
    if (c->receivesUpdates() && c->updateIndex_ < 0) {
        c->updateIndex_ = static_cast<int>(S().updateList.size());
        S().updateList.push_back(c);
    }
    if (!c->started_ && c->startIndex_ < 0 && c->receivesUpdates()) {
        c->startIndex_ = static_cast<int>(S().startList.size());
        S().startList.push_back(c);
    }
    // Comes after the list entries, so a callback that disables the component finds slots to
    // clear.
    c->OnEnable();
}

void Engine::DisableComponent(Component* c) {
    if (!c->enabledActive_) return;
    c->enabledActive_ = false;
    EngineDetail::RemoveFromUpdateList(c);
    EngineDetail::RemoveFromStartList(c);
    c->OnDisable();
    if (!S().disabledListeners.empty()) {
        // Copied because a listener may add or remove listeners; one removed during this round is
        // still called.
        auto listeners = S().disabledListeners;
        for (auto& [id, fn] : listeners)
            fn(c);
    }
}

int Engine::AddComponentDisabledListener(std::function<void(Component*)> listener) {
    int id = ++S().nextHookId;
    S().disabledListeners.emplace_back(id, std::move(listener));
    return id;
}

void Engine::RemoveComponentDisabledListener(int id) {
    auto& l = S().disabledListeners;
    l.erase(std::remove_if(l.begin(), l.end(), [&](const auto& p) { return p.first == id; }), l.end());
}

void Engine::OnComponentAdded(Component* c) {
    GameObject* go = c->gameObject();
    if (lifecycleSuppressed() || !go->activeInHierarchy()) return;
    auto h = c->handle();
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Awake may have destroyed the component or deactivated the object. The handle is tested
    // first: if the component still exists, go is still there to be asked.
    if (h->object && go->activeInHierarchy() && c->isEnabledSelf()) EnableComponent(c);
}

// The object (and those below it that are active themselves) just became active in the hierarchy:
// each component gets Awake (first time) then OnEnable, component by component, parents first.
void Engine::OnBecameActive(GameObject* go) {
    auto goHandle = go->handle();
    // Indexed, with the size read again each turn, since Awake or OnEnable may add components. For
    // one that OnComponentAdded has already handled, the awoken_ and enabledActive_ flags prevent
    // repeated messages.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (c->isDestroying() && c->awoken_) continue;
        auto h = c->handle();
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
            // The handle is checked before go is read again, as Awake may have destroyed it. If go
            // was merely deactivated, OnBecameInactive has already run, and going on would enable
            // components of an inactive object.
            if (!goHandle->object || !go->activeInHierarchy()) return;
            if (!h->object) continue;
        }
        if (c->isEnabledSelf()) EnableComponent(c);
        if (!goHandle->object || !go->activeInHierarchy()) return;
    }
    // Callbacks may destroy, move or deactivate children, so each one is checked again just before
    // its turn.
    std::vector<std::shared_ptr<ObjectHandle>> children;
    for (Transform* child : go->transform()->children())
        children.push_back(child->gameObject()->handle());
    for (auto& ch : children) {
        auto* child = static_cast<GameObject*>(ch->object);
        if (child && child->activeSelf() && child->transform()->parent() == go->transform())
            OnBecameActive(child);
    }
}

void Engine::OnBecameInactive(GameObject* go) {
    for (size_t i = 0; i < go->components_.size(); ++i)
        DisableComponent(go->components_[i].get());
    std::vector<std::shared_ptr<ObjectHandle>> children;
    for (Transform* child : go->transform()->children())
        children.push_back(child->gameObject()->handle());
    for (auto& ch : children) {
        auto* child = static_cast<GameObject*>(ch->object);
        if (child && child->activeSelf()) OnBecameInactive(child);
    }
}

void Engine::QueueDestroy(Object* obj, double atTime) {
    if (!obj) return;
    if (dynamic_cast<Transform*>(obj)) {
        Debug::LogError(
            "Destroying the transform component is not permitted; destroy the game object instead");
        return;
    }
    obj->destroying_ = true;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        std::vector<GameObject*> subtree;
        CollectSubtree(go, subtree);
        for (GameObject* g : subtree)
            g->destroying_ = true;
    }
    S().destroyQueue.push_back({obj->handle(), atTime});
}

void Engine::DestroyNow(Object* obj) {
    if (!obj) return;
    if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c)) {
            Debug::LogError(
                "Destroying the transform component is not permitted; destroy the game object instead");
            return;
        }
        auto h = c->handle();
        c->destroying_ = true;
        DisableComponent(c);
        // A component that never had Awake gets no OnDestroy. The flag is set before the call, so
        // a nested destroy from OnDestroy does not send it again.
        if (h->object && c->awoken_ && !c->destroyedSent_) {
            c->destroyedSent_ = true;
            c->OnDestroy();
        }
        if (!h->object) return;
        GameObject* go = c->gameObject();
        // Repeated because a callback may have enabled the component again; a list entry left
        // behind would point at freed memory.
        EngineDetail::RemoveFromUpdateList(c);
        EngineDetail::RemoveFromStartList(c);
        auto& comps = go->components_;
        auto it = std::find_if(comps.begin(), comps.end(), [&](const auto& p) { return p.get() == c; });
        if (it != comps.end()) comps.erase(it);
        return;
    }
    auto* go = dynamic_cast<GameObject*>(obj);
    if (!go) return;
    auto goHandle = go->handle();
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    for (GameObject* g : subtree)
        g->destroying_ = true;
    if (go->activeInHierarchy()) OnBecameInactive(go);
    if (!goHandle->object) return;
    // OnDestroy for every component that was ever awake, parents first.
    std::vector<std::shared_ptr<ObjectHandle>> compHandles;
    // Collected afresh, since OnDisable may have added, moved or removed children.
    subtree.clear();
    CollectSubtree(go, subtree);
    for (GameObject* g : subtree)
        for (auto& c : g->components_)
            compHandles.push_back(c->handle());
    for (auto& h : compHandles) {
        auto* c = static_cast<Component*>(h->object);
        if (!c) continue;
        DisableComponent(c);
        if (c->awoken_ && !c->destroyedSent_) {
            c->destroyedSent_ = true;
            c->OnDestroy();
        }
    }
    if (!goHandle->object) return;
    // Detach and delete the whole subtree, children first.
    go->transform()->DetachFromParent();
    if (go->sceneData_) go->sceneData_->RemoveRoot(go);
    subtree.clear();
    CollectSubtree(go, subtree);
    auto& objects = S().objects;
    // Walking the parent-first order backwards deletes children before parents: A, B, D, C goes as
    // C, D, B, A.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = *it;
        for (auto& c : g->components_) {
            EngineDetail::RemoveFromUpdateList(c.get());
            EngineDetail::RemoveFromStartList(c.get());
        }
        g->transform_->children_.clear();
        g->transform_->parent_ = nullptr;
        size_t idx = g->registryIndex_;
        if (idx >= objects.size() || objects[idx].get() != g) continue;
        // Swap and pop avoids shifting the registry: removing slot 2 of 5 moves the object from
        // slot 4 into slot 2 and updates its registryIndex_. The local owner keeps the removed
        // object alive until the registry is consistent again, because its destructors run at the
        // reset below.
        std::unique_ptr<GameObject> owned = std::move(objects[idx]);
        if (idx != objects.size() - 1) {
            objects[idx] = std::move(objects.back());
            objects[idx]->registryIndex_ = idx;
        }
        objects.pop_back();
        owned.reset();
    }
}

void Engine::DestroyAllIn(SceneData* scene) {
    // Taken first because DestroyNow removes each root from its scene, which would upset a loop
    // over scene->roots itself.
    std::vector<std::shared_ptr<ObjectHandle>> roots;
    for (GameObject* go : scene->roots)
        roots.push_back(go->handle());
    for (auto& h : roots)
        if (h->object) DestroyNow(h->object);
}

}  // namespace th
