/*
 * Stores fixed layout values that the size lookup and the parent group read back; it calculates
 * nothing itself.
 */
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/LayoutInterfaces.h"

namespace th {

// Overrides an object's layout sizes (priority 1, above images and texts); -1 leaves a size to the
// other elements. ignoreLayout takes the object out of its parent's layout group.
class LayoutElement : public Behaviour, public ILayoutElement, public ILayoutIgnorer {
public:
    // Counts only while this component is enabled, since LayoutGroup skips disabled ignorers.
    bool ignoreLayout = false;

    // The setters only store: the new value takes effect when a later layout pass reads it. Any
    // negative value, not just -1, counts as no opinion.
    void SetMinWidth(float v) { minWidth_ = v; }
    void SetMinHeight(float v) { minHeight_ = v; }
    void SetPreferredWidth(float v) { preferredWidth_ = v; }
    void SetPreferredHeight(float v) { preferredHeight_ = v; }
    void SetFlexibleWidth(float v) { flexibleWidth_ = v; }
    void SetFlexibleHeight(float v) { flexibleHeight_ = v; }
    void SetLayoutPriority(int p) { priority_ = p; }

    float minWidth() const override { return minWidth_; }
    float preferredWidth() const override { return preferredWidth_; }
    float flexibleWidth() const override { return flexibleWidth_; }
    float minHeight() const override { return minHeight_; }
    float preferredHeight() const override { return preferredHeight_; }
    float flexibleHeight() const override { return flexibleHeight_; }
    int layoutPriority() const override { return priority_; }
    bool IgnoresLayout() const override { return ignoreLayout; }

protected:
    bool receivesUpdates() const override { return false; }

private:
    // Starting at -1 lets a newly added component change no size until one is set.
    float minWidth_ = -1.0f;
    float minHeight_ = -1.0f;
    float preferredWidth_ = -1.0f;
    float preferredHeight_ = -1.0f;
    float flexibleWidth_ = -1.0f;
    float flexibleHeight_ = -1.0f;
    // Priority outranks size: a preferred width of 120 here beats 200 from an element of priority
    // 0.
    int priority_ = 1;
};

}  // namespace th
