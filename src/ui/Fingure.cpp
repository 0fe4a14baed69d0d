/*
 * Plays an endless press-and-release scale animation on a hand image with one coroutine. OnEnable
 * starts it and OnDisable stops it, so no per-frame update is needed.
 */
#include "ui/Fingure.h"

#include "platform/async/RoutineWait.h"
#include "platform/async/Routines.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "platform/tween/EaseFunctions.h"

namespace th {

TH_COMPONENT(Fingure, handImage, clickScale, clickDuration, delayBetweenClicks);

void Fingure::OnEnable() {
    if (!handImage) handImage = GetComponent<RectTransform>();
    pressing_ = StartRoutine(this, Press());
}

void Fingure::OnDisable() {
    Routines::Stop(pressing_);
    // The coroutine can be stopped in mid-press, so full size is put back for the next showing.
    if (handImage) handImage->SetLocalScale({1.0f, 1.0f, 1.0f});
}

Routine Fingure::Press() {
    // The object may go away during a wait, so self is tested after each one before a member is
    // read.
    Ptr<Fingure> self = this;
    for (;;) {
        // In, then out: each half eased over clickDuration.
        for (int half = 0; half < 2; ++half) {
            float elapsed = 0.0f;
            while (self && self->handImage) {
                elapsed += Time::deltaTime();
                const float t = clickDuration > 0.0f ? std::min(1.0f, elapsed / clickDuration) : 1.0f;
                const float eased = EaseFunctions::Evaluate(Ease::InOutQuad, t);
                const float from = half == 0 ? 1.0f : clickScale, to = half == 0 ? clickScale : 1.0f;
                // Halfway through the press, with clickScale 0.9, eased is 0.5 and the scale is
                // 0.95.
                const float s = from + (to - from) * eased;
                self->handImage->SetLocalScale({s, s, s});
                // Leaving before the wait lets the release begin in the same frame as the press
                // ends.
                if (t >= 1.0f) break;
                co_await NextFrame();
            }
            if (!self || !self->handImage) co_return;
        }
        co_await WaitForSecondsRealtime(delayBetweenClicks);
    }
}

}  // namespace th
