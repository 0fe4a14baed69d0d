#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/LayoutInterfaces.h"

namespace th {

class RectTransform;

// Sizes its own rectangle to its content: the min or preferred size its layout elements report
// (a layout group's children, a text's lines), per axis.
class ContentSizeFitter : public Behaviour, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool receivesUpdates() const override { return false; }

private:
    void FitAlongAxis(int axis);
};

}  // namespace th
