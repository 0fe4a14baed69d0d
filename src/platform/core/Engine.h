#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/time/Clock.h"

namespace th {

class Component;
class GameObject;
class Object;
class Transform;
struct SceneData;

// The frame loop and the owner of every game object. One per process; tests Reset it between cases.
//
// A frame: time advances; input takes its queued events; scene loads advance; Start runs for
// components enabled since the last frame; Update; the after-update hooks (routines, tasks, tweens);
// LateUpdate; the after-late-update hooks (rendering); end-of-frame hooks; then pending destroys.
class Engine {
public:
    enum class Phase { EarlyUpdate, AfterUpdate, AfterLateUpdate, EndOfFrame };

    // Destroys every object without lifecycle messages and starts over with an empty scene, a fixed
    // 60 fps clock and time at zero. Registered reset hooks run so libraries clear their own state.
    static void Reset();
    // Sends OnApplicationQuit, then unloads every scene (OnDisable and OnDestroy run).
    static void Shutdown();

    static void Step();
    // One frame lasting exactly this many real seconds (whatever the clock says).
    static void Step(double realSeconds);
    // Steps frames until `frames` have run (negative: no limit) or the application asked to quit.
    // Returns the number of frames stepped.
    static int64_t Run(int64_t frames);

    static void SetClock(std::unique_ptr<Clock> clock);
    // The fixed clock, when that is the clock in use.
    static FixedClock* fixedClock();

    // Hooks run every frame in their phase, in the order added. Reset drops them unless persistent
    // (libraries such as routines and tweens install persistent hooks once).
    static int AddFrameHook(Phase phase, std::function<void()> hook, bool persistent = false);
    static void RemoveFrameHook(int id);
    static void AddResetHook(std::function<void()> hook);
    // Told whenever a component stops being active and enabled (disabled, deactivated or destroyed),
    // right after its OnDisable; routines owned by it stop here. Returns an id for removal.
    static int AddComponentDisabledListener(std::function<void(Component*)> listener);
    static void RemoveComponentDisabledListener(int id);

    static void SendApplicationPause(bool paused);
    static void SendApplicationQuit();

    // Number of live game objects (all scenes).
    static size_t objectCount();
    static bool isInFrame();

    // --- internals for GameObject, Component, Transform and SceneManager ---
    static GameObject* NewGameObject(SceneData* scene);
    static SceneData* sceneForNewObjects();
    static void OnBecameActive(GameObject* go);
    static void OnBecameInactive(GameObject* go);
    static void OnComponentAdded(Component* c);
    static void EnableComponent(Component* c);
    static void DisableComponent(Component* c);
    static void QueueDestroy(Object* obj, double atTime);
    static void DestroyNow(Object* obj);
    static void DestroyAllIn(SceneData* scene);
    // While suppressed (copying a tree, building a scene), new components wait for activation.
    static void SuppressLifecycle(bool suppress);
    static bool lifecycleSuppressed();
    static void ActivateIfActive(GameObject* go);
};

}  // namespace th
