#pragma once

#include <any>
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Ptr.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/BasePanel.h"
#include "ui/MaskParam.h"

namespace th {

class BaseFunitureRayCast;
class GuideBind;

// The tutorial's mask "MaskUI": darkens the screen around a hole that sits on a guide binding or a
// piece of the room, with a hand pressing on it. A tap in the hole is passed on to the real button or
// piece, then the mask closes. The hole follows its target twice a second.
class MaskUI : public BasePanel {
public:
    static constexpr float kFollowInterval = 0.5f;

    // The hand and the hole, moved together.
    Ptr<GameObject> goHand;
    // The tappable hole; its button calls OnGuideClick.
    Ptr<GameObject> btnGuide;
    Ptr<GuideBind> gB;
    Ptr<RectTransform> rctTrans;
    Ptr<Button> btnExcGuide;
    Ptr<BaseFunitureRayCast> _furnitureRayCast;
    float interval = 0.0f;
    MaskParam _maskParam;
    std::function<void()> _showFailCB;

    // `obj` is a MaskParam; `showCb` runs when the binding to point at is not registered.
    void Show(std::any obj, std::function<void()> showCb) override;
    void OnGuideClick();

protected:
    void Update() override;
    bool receivesUpdates() const override { return true; }

private:
    bool PlaceOnBinding();
    void PlaceOnObject();
    // Puts the hand on a screen point of the UI camera's view.
    void PlaceAtScreen(Vector3 screen);
};

}  // namespace th
