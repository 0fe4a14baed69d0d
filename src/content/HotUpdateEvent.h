#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace th {

// A list of callbacks of the hot update manager. Callbacks run in the order added, on a copy of
// the list, so one that adds or removes callbacks (or its own) does not disturb the call in progress.
template <class... Args>
class HotUpdateEvent {
public:
    using Callback = std::function<void(Args...)>;

    // Gives the id to remove it with.
    std::uint64_t Add(Callback callback) {
        callbacks_.emplace_back(++lastId_, std::move(callback));
        return lastId_;
    }
    bool Remove(std::uint64_t id) {
        for (auto it = callbacks_.begin(); it != callbacks_.end(); ++it)
            if (it->first == id) {
                callbacks_.erase(it);
                return true;
            }
        return false;
    }
    void Invoke(Args... args) const {
        std::vector<std::pair<std::uint64_t, Callback>> snapshot = callbacks_;
        for (const auto& entry : snapshot)
            entry.second(args...);
    }
    std::size_t size() const { return callbacks_.size(); }
    void Clear() { callbacks_.clear(); }

private:
    std::vector<std::pair<std::uint64_t, Callback>> callbacks_;
    std::uint64_t lastId_ = 0;
};

}  // namespace th
