#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"

namespace th {

// Hands callbacks from other threads (the ads SDK's) to the main thread: AddCallback may be called
// from any thread; once a frame the queued callbacks run on the main thread, in the order added.
// One per process on a long-lived object; a second one destroys itself.
class ThreadedCallbackManager : public Behaviour {
public:
    static inline Ptr<ThreadedCallbackManager> instance;

    static void AddCallback(std::function<void()> callback);
    // Callbacks waiting for the next frame.
    static std::size_t pendingCount();

protected:
    void Awake() override;
    void Update() override;

private:
    static inline std::mutex lockObject;
    static inline std::vector<std::function<void()>> callbackQueue;
    std::vector<std::function<void()>> executedCallbacks;
};

}  // namespace th
