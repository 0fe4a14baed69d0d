#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tween.h"

namespace th {

class Transform;

// Tween shortcuts on transforms. Each tween's target is the transform, so Tweens::Kill(transform)
// stops them and destroying the object stops them quietly. Start values are read when the tween
// starts (after its delay). All take seconds; ease, loops and the rest chain on the returned handle.

// World (DOMove) and local (DOLocalMove) position, or one axis of it (the others stay live).
Tween DOMove(Transform* t, Vector3 end, float duration);
Tween DOMoveX(Transform* t, float end, float duration);
Tween DOMoveY(Transform* t, float end, float duration);
Tween DOMoveZ(Transform* t, float end, float duration);
Tween DOLocalMove(Transform* t, Vector3 end, float duration);
Tween DOLocalMoveX(Transform* t, float end, float duration);
Tween DOLocalMoveY(Transform* t, float end, float duration);
Tween DOLocalMoveZ(Transform* t, float end, float duration);

// Rotation to Euler angles (degrees, Z-X-Y), each axis turning the short way (exactly half a turn goes
// the way its sign says). Relative (SetRelative) turns by the angles instead, however large, and
// Incremental loops keep turning by the same amount: DOLocalRotate(t, {0, 0, -180}, 1) with
// SetLoops(-1, LoopType::Incremental) spins for ever.
Tween DORotate(Transform* t, Vector3 endEuler, float duration);
Tween DOLocalRotate(Transform* t, Vector3 endEuler, float duration);
// Rotation by spherical interpolation; ends exactly on `end`.
Tween DORotateQuaternion(Transform* t, Quaternion end, float duration);
Tween DOLocalRotateQuaternion(Transform* t, Quaternion end, float duration);

// Local scale, to a vector or uniformly to a number; or one axis of it.
Tween DOScale(Transform* t, Vector3 end, float duration);
Tween DOScale(Transform* t, float end, float duration);
Tween DOScaleX(Transform* t, float end, float duration);
Tween DOScaleY(Transform* t, float end, float duration);
Tween DOScaleZ(Transform* t, float end, float duration);

// A punch: the scale springs out by `punch` and back, `vibrato` oscillations over the duration,
// dying out linearly and ending exactly on the starting scale. `elasticity` (0..1) is how far each
// swing goes past the start on the way back (0: never below it). Linear ease unless told otherwise.
Tween DOPunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);

}  // namespace th
