#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/DispatchGuard.h"

namespace th {

// A list of callbacks. Invoke calls a snapshot, so callbacks may add or remove listeners safely; a
// callback that destroys the signal's owner ends the dispatch there.
template <class... Args>
class Signal {
public:
    using Callback = std::function<void(Args...)>;

    int Add(Callback cb) {
        int id = ++nextId_;
        slots_.push_back({id, std::move(cb)});
        return id;
    }
    void Remove(int id) {
        for (auto it = slots_.begin(); it != slots_.end(); ++it) {
            if (it->first == id) {
                slots_.erase(it);
                return;
            }
        }
    }
    void Clear() { slots_.clear(); }
    size_t size() const { return slots_.size(); }
    void Invoke(Args... args) const {
        auto snapshot = slots_;
        DispatchGuard::Scope scope(guard_);
        for (auto& [id, cb] : snapshot) {
            if (!scope.ownerAlive()) return;
            if (Contains(id)) cb(args...);
        }
    }

private:
    bool Contains(int id) const {
        for (auto& s : slots_)
            if (s.first == id) return true;
        return false;
    }
    std::vector<std::pair<int, Callback>> slots_;
    int nextId_ = 0;
    DispatchGuard guard_;
};

}  // namespace th
