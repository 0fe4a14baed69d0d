#pragma once

#include <functional>
#include <type_traits>

#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/ValueTween.h"

namespace th {

class Object;

// The tweening library's entry points.
//
// Tweens play on the engine's frame loop, after Update: a tween created during frame N (or between
// frames after frame N) first advances in frame N + 1 by that frame's delta, so at 60 fps a 0.3 s tween
// completes exactly 18 frames after it was made, and a 0.2 s delay adds exactly 12. The delay runs
// first, then the loops; time crossing a boundary within a frame carries over. The last frame sets the
// end value exactly (precisely: the ease's value at the end, which is the end value for every ease
// except a flash with an even or fractional flash count and curves that end below 1). Engine::Reset
// drops every tween without callbacks.
//
// Shortcuts for other components (UI images, texts, canvas groups, scroll views) are getter/setter
// tweens with the component as target, so a destroyed widget stops its tweens safely:
//     inline Tween DOFillAmount(Image* image, float end, float seconds) {
//         return Tweens::To(image, [image] { return image->fillAmount(); },
//                           [image](float v) { image->SetFillAmount(v); }, end, seconds);
//     }
// The lambdas may capture the raw pointer: the tween checks its target before every setter call and is
// killed quietly once the target is destroyed. See TransformTweens.h for the transform ones.
class Tweens {
public:
    // A tween of the value read by `getter` (once, when the tween starts) to `endValue`, written through
    // `setter` every frame. T is float, Vector2, Vector3, Quaternion (spherical) or Color.
    template <TweenValue T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration) {
        return Add(std::make_shared<detail::ValueTween<T>>(std::move(getter), std::move(setter), endValue,
                                                           detail::SecondsFromFloat(duration)));
    }
    // The same with its target set (see Tween::SetTarget).
    template <TweenValue T>
    static Tween To(Object* target, std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration) {
        return To<T>(std::move(getter), std::move(setter), endValue, duration).SetTarget(target);
    }

    // An empty timeline to Append / Join / Insert into.
    static Sequence NewSequence();
    // Calls `callback` once after `seconds` (of real time with `unscaled`): a tween with only a delay
    // and an OnComplete.
    static Tween DelayedCall(float seconds, std::function<void()> callback, bool unscaled = false);

    // Kills every tween whose target is `target` (also inside sequences), completing the top-level ones
    // first when asked. Returns how many were killed.
    static int Kill(Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(Object* target) { return Kill(target, true); }
    static int Pause(Object* target);
    static int Play(Object* target);
    // A live tween (playing, paused or waiting on its delay) targets `target`; with `alsoPlaying` it must
    // not be paused.
    static bool IsTweening(Object* target, bool alsoPlaying = false);
    // Top-level tweens alive and not paused (delayed ones included); a sequence counts once.
    static int PlayingCount();
    // Top-level tweens alive, paused or not.
    static int ActiveCount();

    // The ease new tweens get (OutQuad; back to that on Engine::Reset).
    static void SetDefaultEase(Ease ease);
    static Ease defaultEase();

private:
    static Tween Add(std::shared_ptr<detail::TweenCore> tween);
};

}  // namespace th
