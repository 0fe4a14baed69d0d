#pragma once

#include <cstdint>
#include <memory>

namespace th {

namespace detail {
class CancellationState;
}

// A callback registered on a cancellation token. Removing it (Dispose, or letting this go out of
// scope) means the callback will not run; it is safe after the source is gone.
class [[nodiscard]] CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(std::weak_ptr<detail::CancellationState> state, uint64_t id)
        : state_(std::move(state)), id_(id) {}
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    CancellationRegistration(CancellationRegistration&& other) noexcept;
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    ~CancellationRegistration() { Dispose(); }

    void Dispose();

private:
    std::weak_ptr<detail::CancellationState> state_;
    uint64_t id_ = 0;
};

}  // namespace th
