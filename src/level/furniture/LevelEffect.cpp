/*
 * Moves one reusable scene object per effect to the requested spot and restarts it there, then
 * plays a sound. The four public calls share PlayAt for the visual part. The sound is requested
 * outside PlayAt's null check, so a level without one of the effect objects still gives the
 * audible cue.
 */
#include "level/furniture/LevelEffect.h"

#include "fx/SpriteRenderEffect.h"
#include "level/play/LevelServices.h"
#include "platform/core/Transform.h"
#include "platform/log/Debug.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"

namespace th {

TH_COMPONENT(LevelEffect, GetFormBox, ChangeFuniture, UpdateFUniture, Remove);

void LevelEffect::PlayAt(SpriteRenderEffect* effect, Vector3 posion) {
    if (!effect) return;
    Transform* t = effect->transform();
    t->SetPosition(posion);
    // The frames are flat pictures: face the camera so they are seen whole from the room's corner view.
    if (Camera* camera = Camera::main()) t->SetRotation(camera->transform()->rotation());
    // Restarted last, so the first frame already appears at the new place and angle.
    effect->RestartAnimation();
}

void LevelEffect::PlayGetFormBox(Vector3 posion) {
    PlayAt(GetFormBox.get(), posion);
    LevelServices::Play(LevelServices::Sound::GetFormBoxEffect);
}

void LevelEffect::PlayChangeFuniture(Vector3 posion) {
    Debug::Log("changefuniture");
    PlayAt(ChangeFuniture.get(), posion);
    LevelServices::Play(LevelServices::Sound::ChangeFunitureEffect);
}

void LevelEffect::PlayUpdateFUniture(Vector3 posion, Vector3 scize) {
    Debug::Log("updfuniture");
    // The size goes on before the restart. It stays on the object afterwards, and the next upgrade
    // overwrites it.
    if (UpdateFUniture) UpdateFUniture->transform()->SetLocalScale(scize);
    PlayAt(UpdateFUniture.get(), posion);
    LevelServices::Play(LevelServices::Sound::UpdateFUnitureEffect);
}

void LevelEffect::PlayRemove(Vector3 posion) {
    PlayAt(Remove.get(), posion);
    LevelServices::Play(LevelServices::Sound::RemoveEffect);
}

}  // namespace th
