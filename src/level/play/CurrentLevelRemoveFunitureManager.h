#pragma once

#include "level/play/FunitureRemoveManagerSaver.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/tween/AnimationCurve.h"

namespace th {

class Button;

// A piece of clutter the player clears away with its button: one action of the level's first step,
// gone for good.
class CurrentLevelRemoveFunitureManager : public Behaviour {
public:
    AnimationCurve scaleCurve = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    float animationDuration = 0.5f;
    Ptr<th::Button> Button;
    FunitureRemoveManagerSaver ManagerSaver;

    CurrentLevelRemoveFunitureManager() = default;
    CurrentLevelRemoveFunitureManager(const CurrentLevelRemoveFunitureManager&) = default;

    // Restores the clutter from its record: shown exactly while it has not been removed.
    virtual void Init(const FunitureRemoveManagerSaver& managerSaver);
    void Remove();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int clickListener_ = -1;
};

}  // namespace th
