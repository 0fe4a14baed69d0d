#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/math/Vector3.h"

namespace th {

class SpriteRenderEffect;

// The level's four one-shot effects, each a sprite animation waiting hidden in the scene: a piece
// coming out of a box, a furniture variant changed, an upgrade, a box removed. Playing one moves it to
// the place, turns it to the camera, restarts it and plays its sound.
class LevelEffect : public Behaviour {
public:
    Ptr<SpriteRenderEffect> GetFormBox;
    Ptr<SpriteRenderEffect> ChangeFuniture;
    Ptr<SpriteRenderEffect> UpdateFUniture;
    Ptr<SpriteRenderEffect> Remove;

    LevelEffect() = default;
    LevelEffect(const LevelEffect&) = default;

    void PlayGetFormBox(Vector3 posion);
    void PlayChangeFuniture(Vector3 posion);
    void PlayUpdateFUniture(Vector3 posion, Vector3 scize);
    void PlayRemove(Vector3 posion);

protected:
    bool receivesUpdates() const override { return false; }

private:
    static void PlayAt(SpriteRenderEffect* effect, Vector3 posion);
};

}  // namespace th
