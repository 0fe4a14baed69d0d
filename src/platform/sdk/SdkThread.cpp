/*
 * Runs posted jobs one at a time on a thread of its own. Post files each job under its due time
 * and a running number, and Loop takes the first entry of that map, sleeping on wake_ until work
 * arrives or falls due. The mutex guards the queue and both flags.
 */
#include "platform/sdk/SdkThread.h"

#include <utility>

namespace th {

// thread_ is the last member declared, so the mutex, conditions and queue exist before Loop starts
// using them.
SdkThread::SdkThread() : thread_([this] { Loop(); }) {}

SdkThread::~SdkThread() {
    Stop();
    // Only when a job of this thread held the last reference to it.
    if (thread_.joinable()) thread_.detach();
}

void SdkThread::Post(std::function<void()> job, std::chrono::milliseconds delay) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    jobs_.emplace(std::make_pair(Clock::now() + delay, nextOrder_++), std::move(job));
    wake_.notify_one();
}

void SdkThread::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
        wake_.notify_one();
    }
    // A job may stop its own thread, which cannot join itself; Loop then ends once that job
    // returns.
    if (thread_.joinable() && !IsCurrent()) thread_.join();
}

bool SdkThread::IsCurrent() const {
    return std::this_thread::get_id() == thread_.get_id();
}

void SdkThread::WaitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Fixed on entry, so jobs falling due later do not prolong the wait. Calling this from a job
    // would block, because running_ stays true until the job returns.
    Clock::time_point now = Clock::now();
    idle_.wait(lock, [&] {
        return stopping_ || (!running_ && (jobs_.empty() || jobs_.begin()->first.first > now));
    });
}

void SdkThread::Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (stopping_) break;
        if (jobs_.empty()) {
            idle_.notify_all();
            wake_.wait(lock);
            continue;
        }
        auto due = jobs_.begin()->first.first;
        if (due > Clock::now()) {
            idle_.notify_all();
            wake_.wait_until(lock, due);
            continue;
        }
        std::function<void()> job = std::move(jobs_.begin()->second);
        jobs_.erase(jobs_.begin());
        running_ = true;
        // Released while the job runs, so the job itself can call Post or Stop.
        lock.unlock();
        job();
        // Destroys the captures before the lock is retaken, so a destructor that posts does not
        // deadlock.
        job = nullptr;
        lock.lock();
        running_ = false;
    }
    running_ = false;
    idle_.notify_all();
}

}  // namespace th
