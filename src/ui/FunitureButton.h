#pragma once

#include <memory>

#include "level/play/FunitureSlotButton.h"
#include "platform/core/Ptr.h"
#include "platform/math/Vector3.h"
#include "platform/render/Sprite.h"

namespace th {

class CurrentLevelFunitureManager;

// The floating button of a furniture slot in the room: it leans 25 degrees towards the camera, opens
// the HUD's tray with the slot's variants, and shows its finished look once a variant is chosen.
class FunitureButton : public FunitureSlotButton {
public:
    static constexpr float xRotatAngle = 25.0f;

    Ptr<CurrentLevelFunitureManager> manager;
    std::shared_ptr<Sprite> _Finishsprite;
    Vector3 baseRotate;

    void Onclick();
    void ShowFinish() override;
    void ChangeStateToFinish() override;

protected:
    void Start() override;
};

}  // namespace th
