#include "content/ContentHandle.h"

#include <utility>

namespace th {

ContentHandle::ContentHandle(std::string key, std::any result, std::function<void()> release)
    : state_(std::make_shared<State>(State{std::move(key), std::move(result), std::move(release), false})) {}

const std::string& ContentHandle::key() const {
    static const std::string none;
    return state_ ? state_->key : none;
}

bool ContentHandle::Release() const {
    if (!IsValid()) return false;
    state_->released = true;
    // Taken out first: the release may destroy objects whose teardown asks this handle again.
    auto release = std::move(state_->release);
    state_->release = nullptr;
    state_->result.reset();
    if (release) release();
    return true;
}

}  // namespace th
