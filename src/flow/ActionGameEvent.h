#pragma once

#include <any>
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>
#include <utility>

namespace th {

// A listener of the event bus: a callback taking the untyped payload. Two listeners are the same when
// they have the same receiver and the same handler, so removal finds the registration the same
// receiver made.
class ActionGameEvent {
public:
    using Handler = std::function<void(const std::any&)>;

    // A member handler of `receiver`.
    template <class R>
    ActionGameEvent(R* receiver, void (R::*method)(const std::any&))
        : receiver_(receiver),
          fn_([receiver, method](const std::any& payload) { (receiver->*method)(payload); }) {
        static_assert(sizeof(method) <= sizeof(methodBytes_), "member pointer too large");
        std::memcpy(methodBytes_.data(), &method, sizeof(method));
        handlerType_ = &typeid(method);
    }

    // Any callable, named by a key unique for its receiver.
    ActionGameEvent(const void* receiver, std::string key, Handler fn)
        : receiver_(receiver), key_(std::move(key)), fn_(std::move(fn)) {}

    void operator()(const std::any& payload) const {
        if (fn_) fn_(payload);
    }

    friend bool operator==(const ActionGameEvent& a, const ActionGameEvent& b) {
        return a.receiver_ == b.receiver_ && a.key_ == b.key_ && a.handlerType_ == b.handlerType_ &&
               a.methodBytes_ == b.methodBytes_;
    }

private:
    const void* receiver_ = nullptr;
    std::string key_;
    const std::type_info* handlerType_ = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> methodBytes_{};
    Handler fn_;
};

}  // namespace th
