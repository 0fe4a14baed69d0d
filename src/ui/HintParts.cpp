/*
 * Scales hint parts up with a tween that reports its end, or sets them to zero at once, passing
 * over empty entries.
 */
#include "ui/HintParts.h"

#include <utility>

#include "platform/tween/TransformTweens.h"

namespace th {

void HintParts::Grow(GameObject* part, float seconds, std::function<void()> done) {
    DOScale(part->transform(), Vector3::one(), seconds).SetEase(Ease::InOutQuad).OnComplete(std::move(done));
}

void HintParts::Shrink(const std::vector<Ptr<GameObject>>& parts) {
    for (const Ptr<GameObject>& part : parts)
        if (part) part->transform()->SetLocalScale(Vector3::zero());
}

}  // namespace th
