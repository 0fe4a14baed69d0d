#pragma once

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace th {

// An event of an outside SDK: handlers are added on the main thread, the SDK fires it on its own
// thread. Firing calls a snapshot taken under the lock, so adding or clearing handlers while the
// SDK fires is safe; a handler cleared during a firing may still see that one call.
template <class... Args>
class SdkSignal {
public:
    using Handler = std::function<void(Args...)>;

    void Add(Handler handler) {
        std::lock_guard<std::mutex> lock(mutex_);
        handlers_.push_back(std::move(handler));
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        handlers_.clear();
    }
    std::size_t size() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return handlers_.size();
    }
    void Fire(Args... args) const {
        std::vector<Handler> snapshot;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            snapshot = handlers_;
        }
        for (auto& handler : snapshot)
            handler(args...);
    }

private:
    mutable std::mutex mutex_;
    std::vector<Handler> handlers_;
};

}  // namespace th
