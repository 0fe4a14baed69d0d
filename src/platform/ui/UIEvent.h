#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/DispatchGuard.h"

namespace th {

// A widget's callback list (a button's onClick, a field's onEndEdit). Listeners added at run time
// belong to this widget only: a copied widget (Instantiate) starts without them. Persistent listeners,
// the ones a scene or prefab file wires up, are copied along with the widget. Invoke calls the
// persistent listeners first, then the others, each in the order added, on a snapshot: a listener
// may add or remove listeners safely. A listener that destroys the widget (and so this list) ends the
// dispatch: the listeners after it are not called.
template <class... Args>
class UIEvent {
public:
    using Callback = std::function<void(Args...)>;

    UIEvent() = default;
    UIEvent(const UIEvent& other) : nextId_(other.nextId_) {
        for (const Slot& s : other.slots_)
            if (s.persistent) slots_.push_back(s);
    }
    UIEvent& operator=(const UIEvent& other) {
        if (this != &other) {
            slots_.clear();
            for (const Slot& s : other.slots_)
                if (s.persistent) slots_.push_back(s);
            nextId_ = other.nextId_;
        }
        return *this;
    }

    // Returns an id for RemoveListener.
    int AddListener(Callback cb) { return Add(std::move(cb), false); }
    int AddPersistentListener(Callback cb) { return Add(std::move(cb), true); }
    void RemoveListener(int id) {
        for (auto it = slots_.begin(); it != slots_.end(); ++it) {
            if (it->id == id) {
                slots_.erase(it);
                return;
            }
        }
    }
    // Removes the run-time listeners; persistent ones (wired by scene and prefab files) stay.
    void RemoveAllListeners() {
        std::erase_if(slots_, [](const Slot& s) { return !s.persistent; });
    }
    size_t listenerCount() const { return slots_.size(); }

    void Invoke(Args... args) const {
        std::vector<Slot> snapshot;
        snapshot.reserve(slots_.size());
        for (const Slot& s : slots_)
            if (s.persistent) snapshot.push_back(s);
        for (const Slot& s : slots_)
            if (!s.persistent) snapshot.push_back(s);
        DispatchGuard::Scope scope(guard_);
        for (const Slot& s : snapshot) {
            if (!scope.ownerAlive()) return;
            if (Contains(s.id)) s.cb(args...);
        }
    }

private:
    struct Slot {
        int id;
        bool persistent;
        Callback cb;
    };

    int Add(Callback cb, bool persistent) {
        int id = ++nextId_;
        slots_.push_back({id, persistent, std::move(cb)});
        return id;
    }
    bool Contains(int id) const {
        for (const Slot& s : slots_)
            if (s.id == id) return true;
        return false;
    }

    std::vector<Slot> slots_;
    int nextId_ = 0;
    DispatchGuard guard_;
};

}  // namespace th
