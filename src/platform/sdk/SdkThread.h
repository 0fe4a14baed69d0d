#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace th {

// The own thread of an outside SDK: jobs posted from any thread run there one at a time, in order
// of their due time (posting order for equal times). Stopping (or destroying) drops the jobs not
// yet run and joins the thread.
class SdkThread {
public:
    SdkThread();
    ~SdkThread();
    SdkThread(const SdkThread&) = delete;
    SdkThread& operator=(const SdkThread&) = delete;

    void Post(std::function<void()> job, std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    void Stop();
    // True on this SDK's thread.
    bool IsCurrent() const;
    // Blocks until every job due by now has run (tests wait for the network this way).
    void WaitIdle();

private:
    // Runs the jobs on the main loop where there are no threads (the browser build).
    friend struct SdkThreadPump;
    using Clock = std::chrono::steady_clock;
    void Loop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::multimap<std::pair<Clock::time_point, std::uint64_t>, std::function<void()>> jobs_;
    std::uint64_t nextOrder_ = 0;
    bool stopping_ = false;
    bool running_ = false;
    std::thread thread_;
};

}  // namespace th
