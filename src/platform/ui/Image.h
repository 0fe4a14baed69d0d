#pragma once

#include <memory>

#include "platform/math/Rect.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutInterfaces.h"

namespace th {

// A sprite (or a plain coloured rectangle when there is none). Filled images show a part of the
// picture: fillAmount 0..1 of it, swept by fillMethod from fillOrigin (the enum matching the method:
// OriginHorizontal, OriginVertical, Origin90, Origin180 or Origin360), clockwise or not for the
// radial fills. Sliced images keep the sprite's borders unscaled (drawn with fillCenter).
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };
    enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
    enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
    enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;
    // Simple and filled images keep the sprite's aspect inside the rectangle (see drawingRect).
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

    // Sprite pixels per canvas unit: the sprite's pixelsPerUnit over the canvas's reference.
    float pixelsPerUnit() const;
    bool hasBorder() const;
    // The part of the local rectangle the picture covers: the whole rectangle, or with preserveAspect
    // (simple and filled types) the largest centred-on-pivot box of the sprite's aspect.
    Rect drawingRect() const;
    // Sizes the rectangle to the sprite's pixels (anchors collapse to anchorMin).
    void SetNativeSize() override;

    // Layout: a simple or filled image prefers the sprite's size, a sliced or tiled one its borders.
    float preferredWidth() const override;
    float preferredHeight() const override;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace th
