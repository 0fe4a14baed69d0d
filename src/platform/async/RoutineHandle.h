#pragma once

#include <memory>

namespace th {

namespace detail {
struct RoutineRecord;
}

// Refers to a started routine; safe to keep after it ends. Empty when the start was refused.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineRecord> record) : record_(std::move(record)) {}

    // True until the routine finishes or is stopped.
    bool isRunning() const;
    const std::weak_ptr<detail::RoutineRecord>& record() const { return record_; }

private:
    std::weak_ptr<detail::RoutineRecord> record_;
};

}  // namespace th
