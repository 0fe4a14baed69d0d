#pragma once

#include <cstdint>

#include "level/boxes/StorageboxMessage.h"
#include "level/drag/BaseFunitureRayCast.h"
#include "platform/render/Animator.h"
#include "platform/tween/AnimationCurve.h"

namespace th {

class Transform;

// A box that takes pieces away: a piece released on its surface shrinks and flies into it; after a set
// number of pieces the box is done and vanishes. Picked and tapped like a piece, never dragged.
class Storagebox : public BaseFunitureRayCast {
public:
    int32_t StorageBoxCount = 3;  // pieces it takes before it is done
    Ptr<ObjType> _objType;        // the box's surface (kind storage box)
    Ptr<Transform> removePosion;  // where stored pieces fly to
    float removeTime = 0.3f;
    AnimationCurve removeAnimationCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Ptr<Animator> _animator;  // the box's opening animation, optional
    StorageboxMessage SMessage;

    Storagebox() = default;
    Storagebox(const Storagebox&) = default;

    using BaseFunitureRayCast::Init;
    void Init(const StorageboxMessage& message);
    void BeginDrag(const Ray& ray) override;
    void OnDrag(const Ray& ray) override;
    // The tap: opens a closed box; a box that has taken all it takes is done.
    void EndDrag(bool hasMove) override;
    // Takes the piece away.
    void StorageFuniture(BaseFunitureRayCast* baseFunitureRayCast);

private:
    // Done: the box vanishes and its step of the level is finished.
    void Finish();
};

}  // namespace th
