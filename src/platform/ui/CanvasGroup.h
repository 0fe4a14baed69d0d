#pragma once

#include "platform/core/Behaviour.h"

namespace th {

class GameObject;

// Opacity and input switches for a whole subtree (a panel's fade, a disabled tray). Groups nest:
// alpha multiplies down the hierarchy and any group that is not interactable or does not block
// raycasts switches that off for everything below it, up to a group that ignores its parents.
// A disabled group component has no effect.
class CanvasGroup : public Behaviour {
public:
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float alpha() const { return alpha_; }
    // Clamped to 0..1.
    void SetAlpha(float a);

    // Combined over the groups on `go` and its ancestors.
    static float EffectiveAlpha(const GameObject* go);
    static bool EffectiveInteractable(const GameObject* go);
    static bool EffectiveBlocksRaycasts(const GameObject* go);

protected:
    bool receivesUpdates() const override { return false; }

private:
    float alpha_ = 1.0f;
};

}  // namespace th
