#pragma once

#include <cstdint>
#include <vector>

#include "level/play/FunitureConfig.h"
#include "level/play/FunitureManagerSaver.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/tween/AnimationCurve.h"

namespace th {

class FunitureSlotButton;

// A furniture-choice slot of a level: the player picks one of several variants of a piece (from the
// tray its button opens), buys it once, and may switch freely between the variants bought. The first
// purchase is one action of the level's first step.
class CurrentLevelFunitureManager : public Behaviour {
public:
    bool IsActiveBeginGame = false;  // filled from the start: no button, not an action of the level
    AnimationCurve scaleCurve = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    float animationDuration = 0.5f;  // pop-in seconds of a newly shown variant
    std::vector<FunitureConfig> configs;
    Ptr<GameObject> CurrentFuniture;  // the variant shown; when authored it is preselected
    Ptr<FunitureSlotButton> Button;
    FunitureManagerSaver ManagerSaver;

    CurrentLevelFunitureManager() = default;
    CurrentLevelFunitureManager(const CurrentLevelFunitureManager&) = default;

    // Restores the slot from its record at level start.
    virtual void Init(const FunitureManagerSaver& managerSaver);
    // The tray's choice: shows a variant already bought, else asks the wallet to buy it.
    void Open(int32_t id);
    void BuyFuniture(int32_t id);
    void ShowFunitureChoose(int32_t id);
    void SetFunitureBtn(bool vis);
    // The ending's control: the button goes.
    void EndingLevelFunitureChoose();

    bool HasBought(int32_t id) const;

protected:
    bool receivesUpdates() const override { return false; }

private:
    GameObject* VariantObject(int32_t id) const;
};

}  // namespace th
