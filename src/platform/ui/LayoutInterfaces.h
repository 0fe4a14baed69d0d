#pragma once

namespace th {

// The layout protocol. Layout runs per axis, width first:
// elements report their sizes bottom-up (CalculateLayoutInput*), then controllers set sizes and
// positions top-down (SetLayout*), so a text's height can follow the width it was given.

// Something with a natural size: min, preferred and flexible sizes in canvas units; a negative
// value means "no opinion". Among the elements of one object the highest priority speaks.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return 0.0f; }
    virtual float preferredWidth() const { return 0.0f; }
    virtual float flexibleWidth() const { return -1.0f; }
    virtual float minHeight() const { return 0.0f; }
    virtual float preferredHeight() const { return 0.0f; }
    virtual float flexibleHeight() const { return -1.0f; }
    virtual int layoutPriority() const { return 0; }
};

// Something that sets rectangles.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// A controller of its own rectangle (a content size fitter); runs before the object's groups.
class ILayoutSelfController : public ILayoutController {};

// A controller of its children's rectangles (a layout group).
class ILayoutGroup : public ILayoutController {};

// An element that asks its parent group to leave it out.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoresLayout() const = 0;
};

}  // namespace th
