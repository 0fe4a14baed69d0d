/*
 * Works out a graphic's canvas, colour and hit test by walking the hierarchy afresh on each call,
 * so a changed parent, canvas or group shows at the next call and nothing here needs invalidating.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ComponentCast.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace th {

void Graphic::Awake() {
    RectTransform::Require(gameObject());
}

RectTransform* Graphic::rectTransform() const {
    return ComponentCast<RectTransform>(transform());
}

Canvas* Graphic::canvas() const {
    for (const Transform* t = transform(); t; t = t->parent()) {
        // A disabled canvas does not end the search; the walk goes on to the parents.
        for (const auto& comp : t->gameObject()->components())
            if (Canvas* c = ComponentCast<Canvas>(comp.get()); c && c->enabled()) return c;
    }
    return nullptr;
}

float Graphic::groupAlpha() const {
    return CanvasGroup::EffectiveAlpha(gameObject());
}

Color Graphic::effectiveColor() const {
    Color c = color * tint;
    c.a *= groupAlpha();
    return c;
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
    const RectTransform* rt = rectTransform();
    // The rectangle is tested first, so groups are looked up only for points inside it.
    if (!rt || !RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint, eventCamera))
        return false;
    return CanvasGroup::EffectiveBlocksRaycasts(gameObject());
}

}  // namespace th
