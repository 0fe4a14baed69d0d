#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace th::detail {

// What a token source and its tokens share: the flag and the callbacks to run when it is set.
class CancellationState {
public:
    bool canceled() const { return canceled_; }
    // Runs the callback now when already cancelled (and returns 0: nothing to remove).
    uint64_t Add(std::function<void()> callback);
    void Remove(uint64_t id);
    // Sets the flag and runs the callbacks in the order registered; later calls do nothing.
    void Cancel();

private:
    bool canceled_ = false;
    uint64_t nextId_ = 0;
    std::vector<std::pair<uint64_t, std::function<void()>>> callbacks_;
};

}  // namespace th::detail
