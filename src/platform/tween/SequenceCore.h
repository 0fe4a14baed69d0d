#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/TweenCore.h"

namespace th::detail {

// A timeline of tweens and callbacks placed at times. The sequence owns the tweens put in it and
// drives them: each starts (capturing its start value) when the timeline first reaches it. Moving
// forward, items render in the order they were added; moving backward (yoyo), in reverse, so the
// earliest tween of a property wins at the start. A restart loop rewinds every tween silently.
class SequenceCore final : public TweenCore {
public:
    SequenceCore() { ease = Ease::Linear; }

    // Placement; false (with a warning logged) when the sequence or the tween cannot take it.
    bool Insert(double at, const std::shared_ptr<TweenCore>& tween, const char* what);
    bool Append(const std::shared_ptr<TweenCore>& tween) { return Insert(length_, tween, "Append"); }
    bool Join(const std::shared_ptr<TweenCore>& tween) { return Insert(lastStart_, tween, "Join"); }
    bool AppendInterval(double seconds);
    bool InsertCallback(double at, std::function<void()> callback);
    bool AppendCallback(std::function<void()> callback) {
        return InsertCallback(length_, std::move(callback));
    }

    double length() const { return length_; }

    void Die(bool callOnKill) override;
    int KillNestedByTarget(const ObjectHandle* handle) override;
    bool HasNestedTarget(const ObjectHandle* handle) const override;

protected:
    void Startup() override {}
    void Render(int loop, double t, bool callbacks) override;

private:
    struct Item {
        double at = 0.0;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
    };

    bool Locked(const char* what) const;
    void RenderRange(double from, double to, bool callbacks);
    void Seek(TweenCore& child, double local, bool callbacks);

    std::vector<Item> items_;
    double length_ = 0.0;
    double lastStart_ = 0.0;
    // Where the timeline was last rendered; below zero before the loop's first frame.
    double cursor_ = -1.0;
    int cursorLoop_ = 0;
};

}  // namespace th::detail
