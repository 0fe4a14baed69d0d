#pragma once

#include "platform/math/Vector3.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/TweenEnums.h"

namespace th {

// Drag tuning shared by furniture pieces: collider size while dragged, move and return timings and
// eases, camera speed, and the grow-and-shrink pulse of a piece put in the right place.
struct DragConfig {
    Vector3 DragBoxColloderSize = Vector3(1.0f, 1.0f, 1.0f);
    float MovetoRaycastPosionTime = 0.2f;
    Vector3 MoveRayOffset = Vector3(300.0f, 300.0f, 0.0f);  // screen pixels from the finger
    float ComBackDragInitTime = 0.2f;
    Ease DragType = Ease::Linear;
    Ease BankType = Ease::Linear;
    float DragObjCameraSpeed = 1.0f;
    float CantDistance = 3.0f;
    // The fade settings below are kept with the asset; the game does not read them.
    float BecomeFadetime = 0.2f;
    float EndFadetime = 0.2f;
    float FadeValue = 0.5f;
    Ease BecomeFadeType = Ease::Linear;
    Ease CombankFadeType = Ease::Linear;
    // The pulse: grow to BigSize along the first curve, then back to 1 along the second.
    AnimationCurve PutBecomeBigCurve = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    float BigSize = 1.2f;
    float PutCurveBecomeBigAnimationtime = 0.3f;
    AnimationCurve PutBecomeSmollCurve = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    float PutCurveBecomeSmollAnimationtime = 0.3f;
};

}  // namespace th
