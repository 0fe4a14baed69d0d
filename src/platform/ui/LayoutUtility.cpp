/*
 * Picks an object's layout sizes from its components by priority. GetLayoutProperty finds one
 * value, while GetSizes finds all three for an axis in one loop through Pick. Both follow the same
 * rule, so a change to one must be made in the other or callers would get different sizes for the
 * same object.
 */
#include "platform/ui/LayoutUtility.h"

#include <climits>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/ui/ComponentCast.h"
#include "platform/ui/RectTransform.h"

namespace th {

// A null `rect` gives 0, not `defaultValue`. The default stands only until an element offers a
// value, even a smaller one.
float LayoutUtility::GetLayoutProperty(const RectTransform* rect, Property property, float defaultValue) {
    if (!rect) return 0.0f;
    float value = defaultValue;
    int bestPriority = INT_MIN;
    const GameObject* go = rect->gameObject();
    bool active = go->activeInHierarchy();
    for (const auto& c : go->components()) {
        auto* element = ComponentCast<ILayoutElement>(c.get());
        if (!element) continue;
        // In an inactive object the Behaviour elements are all skipped; an element that is not a
        // Behaviour still counts.
        if (auto* b = ComponentCast<Behaviour>(c.get()); b && (!active || !b->enabled())) continue;
        int priority = element->layoutPriority();
        if (priority < bestPriority) continue;
        float v = property(*element);
        // Skipped before bestPriority is raised, so an element without an opinion doesn't silence
        // lower ones: -1 at priority 1 and 80 at priority 0 give 80.
        if (v < 0.0f) continue;
        if (priority > bestPriority) {
            value = v;
            bestPriority = priority;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}

namespace {

// One property's running pick: the highest priority with a value, ties to the largest value.
struct Pick {
    // Holds the fallback until the first accepted offer replaces it.
    float value;
    int priority = INT_MIN;
    // Offers may come in any order. After 50 and 80 at priority 0 the pick is 80; an offer of 30
    // at priority 1 then replaces it, though it is smaller.
    void Offer(float v, int p) {
        if (v < 0.0f || p < priority) return;
        if (p > priority) {
            value = v;
            priority = p;
        } else if (v > value) {
            value = v;
        }
    }
};

}  // namespace

// Each size has its own pick, so the minimum can come from one component and the preferred size
// from another. A null `rect` gives zeros.
LayoutUtility::Sizes LayoutUtility::GetSizes(const RectTransform* rect, int axis, bool knownActive) {
    Sizes out;
    if (!rect) return out;
    const GameObject* go = rect->gameObject();
    bool active = knownActive || go->activeInHierarchy();
    Pick min{0.0f}, preferred{0.0f}, flexible{0.0f};
    for (const auto& c : go->components()) {
        auto* e = ComponentCast<ILayoutElement>(c.get());
        if (!e) continue;
        if (auto* b = ComponentCast<Behaviour>(c.get()); b && (!active || !b->enabled())) continue;
        int p = e->layoutPriority();
        min.Offer(axis == 0 ? e->minWidth() : e->minHeight(), p);
        preferred.Offer(axis == 0 ? e->preferredWidth() : e->preferredHeight(), p);
        flexible.Offer(axis == 0 ? e->flexibleWidth() : e->flexibleHeight(), p);
    }
    out.min = min.value;
    // A minimum of 100 with a preferred size of 60 reports 100, so callers can count on preferred
    // being no less than min.
    out.preferred = Mathf::Max(min.value, preferred.value);
    out.flexible = flexible.value;
    return out;
}

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return axis == 0 ? GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0.0f)
                     : GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0.0f);
}

// Looks through the components twice, once for each size, so GetSizes is the cheaper choice when
// both are needed.
float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    float preferred = axis == 0
                          ? GetLayoutProperty(
                                rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0.0f)
                          : GetLayoutProperty(
                                rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0.0f);
    return Mathf::Max(GetMinSize(rect, axis), preferred);
}

// Elements report -1 by default, and when none has an opinion the result is 0, so callers never
// see a negative size.
float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return axis == 0 ? GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.0f)
                     : GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.0f);
}

}  // namespace th
