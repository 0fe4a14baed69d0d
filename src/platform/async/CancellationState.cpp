#include "platform/async/CancellationState.h"

#include <algorithm>

namespace th::detail {

uint64_t CancellationState::Add(std::function<void()> callback) {
    if (canceled_) {
        callback();
        return 0;
    }
    uint64_t id = ++nextId_;
    callbacks_.emplace_back(id, std::move(callback));
    return id;
}

void CancellationState::Remove(uint64_t id) {
    auto it =
        std::find_if(callbacks_.begin(), callbacks_.end(), [&](const auto& c) { return c.first == id; });
    if (it != callbacks_.end()) callbacks_.erase(it);
}

void CancellationState::Cancel() {
    if (canceled_) return;
    canceled_ = true;
    // Callbacks resume tasks, which may register or remove callbacks: take them all out first.
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& [id, callback] : callbacks)
        callback();
}

}  // namespace th::detail
