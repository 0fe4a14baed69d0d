// The worker pool of the browser build: a page has one thread, so each job runs on the main loop at
// the start of the next frame, in the order given (file reads; the browser's fetch needs no worker).
#include "platform/http/MainThreadDispatcher.h"
#include "platform/http/WorkerPool.h"

namespace th {

void WorkerPool::Run(std::function<void()> job) {
    MainThreadDispatcher::EnsureInstalled();
    MainThreadDispatcher::Post(MainThreadDispatcher::session(), std::move(job));
}

bool WorkerPool::shuttingDown() {
    return false;
}

}  // namespace th
