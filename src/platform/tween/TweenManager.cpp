#include "platform/tween/TweenManager.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/time/Time.h"

namespace th::detail {

TweenManager& TweenManager::Instance() {
    static TweenManager manager;
    return manager;
}

TweenManager::TweenManager() {
    Engine::AddFrameHook(
        Engine::Phase::AfterUpdate, [] { Instance().Update(); }, true);
    Engine::AddResetHook([] {
        TweenManager& m = Instance();
        m.Clear();
        m.defaultEase = Ease::OutQuad;
    });
}

void TweenManager::Add(std::shared_ptr<TweenCore> tween) {
    tween->MarkCreated(Time::frameCount());
    tweens_.push_back(std::move(tween));
}

void TweenManager::Clear() {
    ++clears_;
    if (!updating_) {
        tweens_.clear();
        return;
    }
    // Called from a callback mid-update: the loop still reads the list, so drop them afterwards
    // (tweens created after the clear stay).
    for (auto& t : tweens_)
        t->Die(false);
    clearedCount_ = tweens_.size();
}

void TweenManager::Update() {
    if (updating_) return;
    updating_ = true;
    const double scaled = Time::deltaTimeAsDouble();
    const double unscaled = Time::unscaledDeltaTimeAsDouble();
    const int64_t frame = Time::frameCount();
    const uint64_t clears = clears_;
    // Tweens added by callbacks during the pass are appended past `count`: they wait for next frame.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count && clears == clears_; ++i) {
        // Cores are heap objects that stay in the list until the sweep below, so the pointer holds.
        TweenCore* tween = tweens_[i].get();
        if (!tween->alive() || tween->nested() || tween->paused() || tween->createdFrame() == frame) continue;
        tween->Tick(scaled, unscaled);
    }
    updating_ = false;
    if (clears != clears_) {
        tweens_.erase(tweens_.begin(), tweens_.begin() + static_cast<std::ptrdiff_t>(clearedCount_));
        clearedCount_ = 0;
    }
    Sweep();
}

void TweenManager::Sweep() {
    if (TweenCore::s_retired == sweptRetired_) return;
    sweptRetired_ = TweenCore::s_retired;
    std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& t) { return !t->alive() || t->nested(); });
}

}  // namespace th::detail
