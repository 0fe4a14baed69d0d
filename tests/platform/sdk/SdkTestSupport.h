#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace th::test {

// What an SDK told the test, from whatever thread it called on.
class SdkEvents {
public:
    void Add(std::string event) {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(std::move(event));
        onMain_ = onMain_ || std::this_thread::get_id() == main_;
    }
    std::vector<std::string> list() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return events_;
    }
    // Whether every event so far came from another thread than the test's.
    bool allOffMain() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return !events_.empty() && !onMain_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
    std::thread::id main_ = std::this_thread::get_id();
    bool onMain_ = false;
};

}  // namespace th::test
