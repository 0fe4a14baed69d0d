/*
 * Creates the singleton on first use, finds the routine host in the scene and passes start and
 * stop requests on to it.
 */
#include "flow/CoroutinesManager.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Debug.h"

namespace th {

CoroutinesManager& CoroutinesManager::Instance() {
    // The static initialiser runs once per process, so one hook is added even though each engine
    // reset clears the instance and a later access builds it again.
    static bool resetHooked = [] {
        Engine::AddResetHook([] {
            _Instance.reset();
            coroutinesDummy = nullptr;
        });
        return true;
    }();
    (void)resetHooked;
    if (!_Instance) {
        _Instance = std::make_unique<CoroutinesManager>();
        if (GameObject* host = GameObject::Find("CoroutinesManager")) {
            coroutinesDummy = host->GetComponent<CoroutinesDummy>();
        }
    }
    return *_Instance;
}

int64_t CoroutinesManager::NewCoroutines(Routine routine) {
    if (!coroutinesDummy) {
        Debug::LogError(
            "CoroutinesManager: no routine host (scene object \"CoroutinesManager\") to run the routine");
        // Real ids start at 1, so DelCoroutines(0) finds no entry.
        return 0;
    }
    return coroutinesDummy->NewCoroutine(std::move(routine));
}

void CoroutinesManager::DelCoroutines(int64_t id) {
    if (coroutinesDummy) coroutinesDummy->DelCoroutine(id);
}

}  // namespace th
