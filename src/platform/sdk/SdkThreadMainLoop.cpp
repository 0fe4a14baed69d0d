// The SDK thread of the browser build: a page has one thread, so an SDK's jobs run on the main loop
// instead, at the start of each frame once they are due, one at a time in due order (posting order
// for equal times), exactly as the desktop's thread takes them. Callers see the same contract.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/sdk/SdkThread.h"

namespace th {

namespace {

std::vector<SdkThread*>& LiveThreads() {
    static std::vector<SdkThread*> threads;
    return threads;
}

const SdkThread* g_running = nullptr;

bool IsLive(const SdkThread* thread) {
    auto& live = LiveThreads();
    return std::find(live.begin(), live.end(), thread) != live.end();
}

}  // namespace

// Runs every due job of every SDK thread; installed once as a frame hook that outlives engine resets.
struct SdkThreadPump {
    static void RunDue(SdkThread& thread) {
        const auto now = std::chrono::steady_clock::now();
        while (IsLive(&thread) && !thread.stopping_ && !thread.jobs_.empty() &&
               thread.jobs_.begin()->first.first <= now) {
            std::function<void()> job = std::move(thread.jobs_.begin()->second);
            thread.jobs_.erase(thread.jobs_.begin());
            const SdkThread* outer = g_running;
            g_running = &thread;
            thread.running_ = true;
            job();
            if (IsLive(&thread)) thread.running_ = false;
            g_running = outer;
        }
    }
    static void Frame() {
        std::vector<SdkThread*> snapshot = LiveThreads();
        for (SdkThread* thread : snapshot)
            if (IsLive(thread)) RunDue(*thread);
    }
};

SdkThread::SdkThread() {
    static bool installed = false;
    if (!installed) {
        installed = true;
        Engine::AddFrameHook(
            Engine::Phase::EarlyUpdate, [] { SdkThreadPump::Frame(); }, true);
    }
    LiveThreads().push_back(this);
}

SdkThread::~SdkThread() {
    Stop();
    auto& live = LiveThreads();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void SdkThread::Post(std::function<void()> job, std::chrono::milliseconds delay) {
    if (stopping_) return;
    jobs_.emplace(std::make_pair(Clock::now() + delay, nextOrder_++), std::move(job));
}

void SdkThread::Stop() {
    stopping_ = true;
    jobs_.clear();
}

bool SdkThread::IsCurrent() const {
    return g_running == this;
}

void SdkThread::WaitIdle() {
    if (!IsCurrent()) SdkThreadPump::RunDue(*this);
}

void SdkThread::Loop() {}

}  // namespace th
