/*
 * Places a marker by screen fraction, then tweens it upward; SetPosition has to run before Start,
 * which reads the vEnd computed there.
 */
#include "ui/StarEffect.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/tween/TransformTweens.h"

namespace th {

TH_COMPONENT(StarEffect, AnimTime, node, upValue, imgCorrect, imgError);

void StarEffect::Awake() {
    _canvas = GetComponent<CanvasScaler>();
}

void StarEffect::SetPosition(float xScale, float yScale, bool bCorrect) {
    if (imgCorrect) imgCorrect->SetActive(bCorrect);
    if (imgError) imgError->SetActive(!bCorrect);
    Vector2 r = _canvas ? _canvas->referenceResolution : Vector2(1080.0f, 1920.0f);
    // Moves the origin from the corner to the centre: at width 1080, 0.25 gives 270 - 540 = -270
    // and 0.5 gives 0.
    float x = r.x * xScale - r.x * 0.5f;
    float y = r.y * yScale - r.y * 0.5f;
    if (node) node->transform()->SetLocalPosition({x, y, 0.0f});
    vEnd = {x, y + upValue, 0.0f};
}

void StarEffect::Start() {
    if (!node) return;
    Ptr<GameObject> self = gameObject();
    DOLocalMove(node->transform(), vEnd, AnimTime).OnComplete([self] {
        if (self) Object::Destroy(self.get());
    });
}

}  // namespace th
