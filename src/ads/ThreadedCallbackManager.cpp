/*
 * The queue and its mutex are static, so callbacks can be added before an instance exists and wait
 * until one updates. Each frame the registered instance moves the queue out under the lock and
 * runs it after the lock is released, so a callback may itself call AddCallback without deadlock;
 * what it adds waits for the next Update.
 */
#include "ads/ThreadedCallbackManager.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/scene/ComponentRegistry.h"

namespace th {

TH_COMPONENT(ThreadedCallbackManager);

void ThreadedCallbackManager::AddCallback(std::function<void()> callback) {
    std::lock_guard<std::mutex> lock(lockObject);
    callbackQueue.push_back(std::move(callback));
}

std::size_t ThreadedCallbackManager::pendingCount() {
    std::lock_guard<std::mutex> lock(lockObject);
    return callbackQueue.size();
}

void ThreadedCallbackManager::Awake() {
    static bool resetHookAdded = false;
    if (!resetHookAdded) {
        resetHookAdded = true;
        // Callbacks of a run the engine has forgotten must not reach the next one.
        Engine::AddResetHook([] {
            std::lock_guard<std::mutex> lock(lockObject);
            callbackQueue.clear();
        });
    }
    if (instance && instance.get() != this) {
        Object::Destroy(gameObject());
        return;
    }
    instance = this;
    if (!transform()->parent()) SceneManager::DontDestroyOnLoad(gameObject());
}

void ThreadedCallbackManager::Update() {
    // Keeps a duplicate from draining the queue it shares with the registered instance.
    if (instance.get() != this) return;
    {
        std::lock_guard<std::mutex> lock(lockObject);
        executedCallbacks.insert(executedCallbacks.end(), std::make_move_iterator(callbackQueue.begin()),
                                 std::make_move_iterator(callbackQueue.end()));
        callbackQueue.clear();
    }
    // The member is emptied before the first callback runs, so a callback that throws leaves
    // nothing behind to run a second time.
    std::vector<std::function<void()>> running = std::move(executedCallbacks);
    executedCallbacks.clear();
    for (auto& callback : running)
        if (callback) callback();
}

}  // namespace th
