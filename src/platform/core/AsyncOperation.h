#pragma once

#include <functional>
#include <string>

#include "platform/core/Scene.h"
#include "platform/core/Signal.h"

namespace th {

// Progress of a scene load or unload. A load climbs to 0.9 while its data loads and stays there until
// scene activation is allowed; activation takes it to 1 and marks it done.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    // The scene loaded, when the operation was a load that succeeded.
    Scene scene() const { return scene_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    // Called once when done (immediately if already done).
    void OnCompleted(std::function<void(AsyncOperation&)> cb);

    // Scene manager internals.
    void SetProgress(float p) { progress_ = p; }
    void SetScene(Scene s) { scene_ = s; }
    void Fail(std::string error) { error_ = std::move(error); }
    // Marks the operation done at progress 1 and runs the completion callbacks.
    void Finish();

private:
    float progress_ = 0.0f;
    bool done_ = false;
    bool allowActivation_ = true;
    Scene scene_;
    std::string error_;
    std::vector<std::function<void(AsyncOperation&)>> completed_;
};

}  // namespace th
