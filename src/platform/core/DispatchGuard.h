#pragma once

namespace th {

// Lets a callback list notice that a callback destroyed it (a click handler that destroys its own
// button at once). The list holds a DispatchGuard; each dispatch opens a Scope on its own stack frame,
// and the guard's destructor marks every open scope. The dispatch loop then asks its scope, which
// outlives the list, instead of reading the freed list.
class DispatchGuard {
public:
    class Scope {
    public:
        explicit Scope(const DispatchGuard& guard) : guard_(&guard), outer_(guard.innermost_) {
            guard.innermost_ = this;
        }
        ~Scope() {
            if (guard_) guard_->innermost_ = outer_;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        // False once the list was destroyed: stop without touching it.
        bool ownerAlive() const { return guard_ != nullptr; }

    private:
        friend class DispatchGuard;
        const DispatchGuard* guard_;
        Scope* outer_;
    };

    DispatchGuard() = default;
    // A copy watches its own dispatches only.
    DispatchGuard(const DispatchGuard&) {}
    DispatchGuard& operator=(const DispatchGuard&) { return *this; }
    ~DispatchGuard() {
        // Dispatches nest strictly (each scope lives in a callee's frame), so the chain is every open one.
        for (Scope* s = innermost_; s; s = s->outer_)
            s->guard_ = nullptr;
    }

private:
    mutable Scope* innermost_ = nullptr;
};

}  // namespace th
