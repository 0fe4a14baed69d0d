/*
 * Builds transform tweens out of a getter and a setter handed to Tweens::To, with the transform as
 * target. The getter supplies the start value and the setter writes each new value back.
 * Single-axis moves and scales go through AxisMove and AxisScale, Euler rotations through
 * EulerRotate, and whole vectors and quaternions straight to To. The punch is the exception: it
 * tweens a plain progress number and works out the scale from it.
 */
#include "platform/tween/TransformTweens.h"

#include <cmath>
#include <memory>

#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

namespace th {

namespace {

// The lambdas hold the raw transform: the tween's target check runs before every setter call.
Tween AxisMove(Transform* t, int axis, float end, float duration, bool local) {
    return Tweens::To<float>(
        t, [t, axis, local] { return (local ? t->localPosition() : t->position())[axis]; },
        [t, axis, local](float v) {
            // Read afresh on every call so that only one axis changes. With a stored vector,
            // DOMoveX and DOMoveY running together would undo each other's axis.
            Vector3 p = local ? t->localPosition() : t->position();
            p[axis] = v;
            if (local) {
                t->SetLocalPosition(p);
            } else {
                t->SetPosition(p);
            }
        },
        end, duration);
}

Tween AxisScale(Transform* t, int axis, float end, float duration) {
    return Tweens::To<float>(
        t, [t, axis] { return t->localScale()[axis]; },
        [t, axis](float v) {
            // Same live read as in AxisMove, so x, y and z scale tweens can overlap.
            Vector3 s = t->localScale();
            s[axis] = v;
            t->SetLocalScale(s);
        },
        end, duration);
}

Tween EulerRotate(Transform* t, Vector3 endEuler, float duration, bool local) {
    Tween tween = Tweens::To<Vector3>(
        t, [t, local] { return local ? t->localEulerAngles() : t->eulerAngles(); },
        [t, local](Vector3 e) {
            if (local) {
                t->SetLocalEulerAngles(e);
            } else {
                t->SetEulerAngles(e);
            }
        },
        endEuler, duration);
    // Plain interpolation of the angles would turn from 350 to 10 the long way, 340 degrees back;
    // the short way is 20 degrees forward. The mode sits on the typed core, hence the cast; if
    // that fails, the tween is returned as it is.
    if (auto core = std::dynamic_pointer_cast<detail::ValueTween<Vector3>>(tween.weakCore().lock()))
        core->SetShortestEuler();
    return tween;
}

}  // namespace

Tween DOMove(Transform* t, Vector3 end, float duration) {
    return Tweens::To<Vector3>(
        t, [t] { return t->position(); }, [t](Vector3 p) { t->SetPosition(p); }, end, duration);
}

// Axis numbers index the vector: 0 is x, 1 is y, 2 is z. The last argument picks local space.
Tween DOMoveX(Transform* t, float end, float duration) {
    return AxisMove(t, 0, end, duration, false);
}
Tween DOMoveY(Transform* t, float end, float duration) {
    return AxisMove(t, 1, end, duration, false);
}
Tween DOMoveZ(Transform* t, float end, float duration) {
    return AxisMove(t, 2, end, duration, false);
}

Tween DOLocalMove(Transform* t, Vector3 end, float duration) {
    return Tweens::To<Vector3>(
        t, [t] { return t->localPosition(); }, [t](Vector3 p) { t->SetLocalPosition(p); }, end, duration);
}

Tween DOLocalMoveX(Transform* t, float end, float duration) {
    return AxisMove(t, 0, end, duration, true);
}
Tween DOLocalMoveY(Transform* t, float end, float duration) {
    return AxisMove(t, 1, end, duration, true);
}
Tween DOLocalMoveZ(Transform* t, float end, float duration) {
    return AxisMove(t, 2, end, duration, true);
}

Tween DORotate(Transform* t, Vector3 endEuler, float duration) {
    return EulerRotate(t, endEuler, duration, false);
}

Tween DOLocalRotate(Transform* t, Vector3 endEuler, float duration) {
    return EulerRotate(t, endEuler, duration, true);
}

// Start and end are both quaternions, so the Euler short-way mode is not needed here.
Tween DORotateQuaternion(Transform* t, Quaternion end, float duration) {
    return Tweens::To<Quaternion>(
        t, [t] { return t->rotation(); }, [t](Quaternion q) { t->SetRotation(q); }, end, duration);
}

Tween DOLocalRotateQuaternion(Transform* t, Quaternion end, float duration) {
    return Tweens::To<Quaternion>(
        t, [t] { return t->localRotation(); }, [t](Quaternion q) { t->SetLocalRotation(q); }, end, duration);
}

Tween DOScale(Transform* t, Vector3 end, float duration) {
    return Tweens::To<Vector3>(
        t, [t] { return t->localScale(); }, [t](Vector3 s) { t->SetLocalScale(s); }, end, duration);
}

// All three axes end on the same number, even when the transform starts out unevenly scaled.
Tween DOScale(Transform* t, float end, float duration) {
    return DOScale(t, Vector3(end, end, end), duration);
}

Tween DOScaleX(Transform* t, float end, float duration) {
    return AxisScale(t, 0, end, duration);
}
Tween DOScaleY(Transform* t, float end, float duration) {
    return AxisScale(t, 1, end, duration);
}
Tween DOScaleZ(Transform* t, float end, float duration) {
    return AxisScale(t, 2, end, duration);
}

// The base scale sits in a shared_ptr because the getter writes it and the setter, a separate
// lambda, reads it later. Linear ease spaces the swings evenly.
Tween DOPunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    // A progress tween 0..1; the getter runs once at the start and remembers the scale to punch from.
    auto base = std::make_shared<Vector3>();
    // At least one full cycle, so a vibrato of 0 or less still punches once.
    float cycles = static_cast<float>(vibrato < 1 ? 1 : vibrato);
    float back = elasticity < 0.0f ? 0.0f : (elasticity > 1.0f ? 1.0f : elasticity);
    return Tweens::To<float>(
               t,
               [t, base] {
                   *base = t->localScale();
                   return 0.0f;
               },
               [t, base, punch, cycles, back](float p) {
                   // Writes the stored scale itself. This also covers an overshooting ease: past
                   // 1, the factor 1 - p would turn negative and flip the punch.
                   if (p >= 1.0f) {
                       t->SetLocalScale(*base);
                       return;
                   }
                   // With 10 cycles, p = 0.025 is the first peak: the sine is 1 and the scale is
                   // base + 0.975 * punch. At p = 0.075 the sine is -1, and a back of 0.5 gives
                   // base - 0.4625 * punch.
                   float wave = std::sin(p * cycles * 2.0f * 3.14159265358979f);
                   if (wave < 0.0f) wave *= back;
                   t->SetLocalScale(*base + punch * (wave * (1.0f - p)));
               },
               1.0f, duration)
        .SetEase(Ease::Linear);
}

}  // namespace th
