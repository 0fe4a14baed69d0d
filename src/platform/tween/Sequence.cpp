/*
 * Passes the timeline-building calls made on a handle to the core it points at. Each call locks
 * the weak pointer, converts float seconds where it takes a time, and returns a copy of the handle
 * so calls chain. The core's true or false result is dropped, so a refused item does not break the
 * chain.
 */
#include "platform/tween/Sequence.h"

#include "platform/tween/SequenceCore.h"

namespace th {

namespace {

// Null when the tween is gone or is not a sequence, which turns the call into a no-op.
std::shared_ptr<detail::SequenceCore> Lock(const std::weak_ptr<detail::TweenCore>& w) {
    return std::dynamic_pointer_cast<detail::SequenceCore>(w.lock());
}

}  // namespace

Sequence Sequence::Append(const Tween& tween) {
    if (auto s = Lock(core_)) s->Append(tween.weakCore().lock());
    return *this;
}

Sequence Sequence::Join(const Tween& tween) {
    if (auto s = Lock(core_)) s->Join(tween.weakCore().lock());
    return *this;
}

Sequence Sequence::Insert(float atSeconds, const Tween& tween) {
    if (auto s = Lock(core_))
        s->Insert(detail::SecondsFromFloat(atSeconds), tween.weakCore().lock(), "Insert");
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) {
    if (auto s = Lock(core_)) s->AppendInterval(detail::SecondsFromFloat(seconds));
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) {
    if (auto s = Lock(core_)) s->AppendCallback(std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (auto s = Lock(core_)) s->InsertCallback(detail::SecondsFromFloat(atSeconds), std::move(callback));
    return *this;
}

}  // namespace th
