#pragma once

#include <functional>
#include <memory>

#include "platform/tween/Tween.h"

namespace th {

// A handle to a timeline of tweens (Tweens::NewSequence()). Build it in the frame it was created:
// it starts with the next frame and then takes no more items. Tweens put in it stop playing on their
// own (their delay counts as part of their place; endless loops play once); the sequence starts each
// when the timeline reaches it, so a tween appended after another starts from where that one ended.
// Killing a tween inside a sequence removes it from the timeline; the other handle calls on nested
// tweens (pause, complete, delay, loops) are ignored. Sequences ease linearly unless told otherwise;
// loops of type Incremental play as Restart. Inserted callbacks fire whenever the timeline crosses
// their time, in either direction (yoyo loops).
class Sequence : public BasicTween<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(std::weak_ptr<detail::TweenCore> core) : BasicTween(std::move(core)) {}

    // At the end of the timeline.
    Sequence Append(const Tween& tween);
    // At the start time of the item appended, joined or inserted last.
    Sequence Join(const Tween& tween);
    Sequence Insert(float atSeconds, const Tween& tween);
    Sequence AppendInterval(float seconds);
    Sequence AppendCallback(std::function<void()> callback);
    Sequence InsertCallback(float atSeconds, std::function<void()> callback);
};

}  // namespace th
