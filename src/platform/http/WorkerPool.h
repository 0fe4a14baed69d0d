#pragma once

#include <functional>

namespace th {

// A few background threads for blocking work (HTTP transfers, file reads). Jobs run in the order
// given, several at once. At process exit the pool stops taking jobs, asks running transfers to
// abort (shuttingDown) and joins its threads.
class WorkerPool {
public:
    static void Run(std::function<void()> job);
    static bool shuttingDown();
};

}  // namespace th
