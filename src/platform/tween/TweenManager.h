#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenEnums.h"

namespace th::detail {

// Owns every top-level tween and plays them from one persistent engine hook after Update.
//
// Timing rule: a tween created during frame N (or between frames, after frame N) first advances in
// frame N + 1, by that frame's delta. Tweens update in the order they were created. Tweens killed or
// put into a sequence leave the list at the end of the next update pass; callbacks may create and
// kill tweens freely meanwhile (new ones wait for the next frame).
class TweenManager {
public:
    static TweenManager& Instance();

    void Add(std::shared_ptr<TweenCore> tween);
    // Top-level tweens, including ones killed since the last sweep (check alive()).
    const std::vector<std::shared_ptr<TweenCore>>& tweens() const { return tweens_; }
    // Drops everything without callbacks (engine reset).
    void Clear();
    void Update();

    Ease defaultEase = Ease::OutQuad;

private:
    TweenManager();
    void Sweep();

    std::vector<std::shared_ptr<TweenCore>> tweens_;
    bool updating_ = false;
    uint64_t clears_ = 0;
    size_t clearedCount_ = 0;
    uint64_t sweptRetired_ = 0;
};

}  // namespace th::detail
