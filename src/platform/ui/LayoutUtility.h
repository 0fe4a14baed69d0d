#pragma once

#include "platform/ui/LayoutInterfaces.h"

namespace th {

class RectTransform;

// Reads an object's layout sizes from its layout elements (images, texts, layout groups, layout
// element components): among the active and enabled ones the highest layoutPriority with a
// non-negative value decides, ties take the largest value. Axis 0 is horizontal, 1 vertical.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform* rect, int axis);
    // At least the minimum size.
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);

    // All three in one look at the components.
    struct Sizes {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
    };
    // knownActive skips the hierarchy walk when the caller knows the object is active (a layout
    // group's children).
    static Sizes GetSizes(const RectTransform* rect, int axis, bool knownActive = false);

    using Property = float (*)(const ILayoutElement&);
    static float GetLayoutProperty(const RectTransform* rect, Property property, float defaultValue);
};

}  // namespace th
