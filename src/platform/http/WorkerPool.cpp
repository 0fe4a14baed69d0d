/*
 * Runs background jobs on four threads shared by file reads and downloads. The first Run creates
 * the pool, and workers take jobs in arrival order, though they may finish in another. At exit the
 * pool raises a flag that running transfers poll, then joins its threads.
 */
#include "platform/http/WorkerPool.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/http/HttpClient.h"

namespace th {

namespace {

constexpr int kThreads = 4;

std::atomic<bool> g_shuttingDown{false};

class Pool {
public:
    Pool() {
        HttpClient::GlobalInit();
        for (int i = 0; i < kThreads; ++i)
            threads_.emplace_back([this] { Loop(); });
    }
    ~Pool() {
        g_shuttingDown = true;
        {
            std::lock_guard lock(mutex_);
            // Changed under the lock so a worker about to sleep cannot miss the wake-up.
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_)
            t.join();
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    void Add(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

private:
    void Loop() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                // Tested before the queue, so jobs still waiting at shutdown are discarded.
                if (stopping_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Runs unlocked; otherwise one slow job would block Add and the other workers.
            job();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

}  // namespace

void WorkerPool::Run(std::function<void()> job) {
    static Pool pool;
    pool.Add(std::move(job));
}

bool WorkerPool::shuttingDown() {
    return g_shuttingDown;
}

}  // namespace th
