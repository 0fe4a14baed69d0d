#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>

namespace th {

// The ticket of one load or instantiation of the content source: what it gave, and how to hand it
// back. Copies share the ticket; it is handed back once, whichever copy does it.
class ContentHandle {
public:
    ContentHandle() = default;
    // `release` runs on the first Release (may be empty: nothing to give back but the ticket).
    ContentHandle(std::string key, std::any result, std::function<void()> release);

    // True while there is a ticket that has not been handed back.
    bool IsValid() const { return state_ && !state_->released; }
    const std::string& key() const;
    // What the load gave as a T; a default T for an empty handle, another type or once released.
    template <class T>
    T Result() const {
        if (!IsValid()) return T{};
        const T* value = std::any_cast<T>(&state_->result);
        return value ? *value : T{};
    }
    // Hands the ticket back; false (doing nothing) for an empty handle or one already handed back.
    bool Release() const;

    friend bool operator==(const ContentHandle& a, const ContentHandle& b) { return a.state_ == b.state_; }

private:
    struct State {
        std::string key;
        std::any result;
        std::function<void()> release;
        bool released = false;
    };
    std::shared_ptr<State> state_;
};

}  // namespace th
