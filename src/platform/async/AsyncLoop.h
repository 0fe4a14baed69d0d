#pragma once

namespace th::detail {

// Ties routines and tasks to the engine loop, once per process: resumes waits after Update (routines
// first, then tasks), end-of-frame waits at the end of the frame, stops routines whose owner is
// switched off, and on an engine reset destroys every suspended routine and task without resuming it.
class AsyncLoop {
public:
    static void EnsureInstalled();

private:
    static void OnReset();
};

}  // namespace th::detail
