/*
 * Puts paints on a brush's renderers and keeps the current and bought ids in ManagerSaver. Init
 * restores a saved choice, while Open takes a new one and turns to the wallet first if the paint
 * is not owned. Both go through Paint, which gives the listed renderers the paint's shared
 * material.
 */
#include "home/BrushManager.h"

#include <algorithm>
#include <string>

#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "home/BrushButton.h"
#include "level/play/CurrentLevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"

namespace th {

TH_COMPONENT(BrushManager, EffectSize, configs, MeshRenderers, _button).Base<LevelBrush>();

void BrushManager::Start() {
    baseRotate = transform()->localEulerAngles();
    // Only x is replaced, so y and z keep the angles the object already had.
    baseRotate.x = xRotatAngle;
    transform()->SetLocalEulerAngles(baseRotate);
}

void BrushManager::Init(const BrushManagerSaver& managerSaver) {
    ManagerSaver = managerSaver;
    // An id of -1 means no paint was chosen, and the surfaces stay as they are. Id 0 is painted
    // too, but leaves the button's picture unchanged.
    if (ManagerSaver.CurrentId == -1) return;
    if (ManagerSaver.CurrentId != 0 && _button) _button->ChangeStateToFinish();
    Debug::Log("Finish!");
    Paint(ManagerSaver.CurrentId);
}

void BrushManager::Open(int32_t id) {
    // The sign is tested before the cast, which would turn -1 into a huge index. With three
    // paints, ids 0 to 2 pass.
    if (id < 0 || static_cast<size_t>(id) >= configs.size()) return;
    if (!Owns(id)) {
        GameManager* game = GameManager::Instance.get();
        DataManager* wallet = game ? game->DataManager.get() : nullptr;
        const BrushConfig& paint = configs[static_cast<size_t>(id)];
        if (!wallet || !wallet->IsCanBuy(paint.Type, paint.Count)) return;
        // The callback tests this Ptr, so a brush destroyed before the call is left alone; its
        // Owns check keeps an id from being listed twice.
        Ptr<BrushManager> self(this);
        wallet->Buy(paint.Type, paint.Count, [self, id] {
            if (self && !self->Owns(id)) self->ManagerSaver.HasBuy.push_back(id);
        });
    }
    ManagerSaver.CurrentId = id;
    Paint(id);
    CurrentLevelManager* level = CurrentLevelManager::Instance.get();
    if (level && level->Effect && _button)
        level->Effect->PlayUpdateFUniture(_button->transform()->position(),
                                          Vector3(EffectSize, EffectSize, EffectSize));
    if (_button) _button->ShowFinish();
}

void BrushManager::Paint(int32_t id) {
    if (id < 0 || static_cast<size_t>(id) >= configs.size()) {
        Debug::LogWarning("BrushManager " + name() + ": no paint " + std::to_string(id));
        return;
    }
    for (Ptr<Renderer>& renderer : MeshRenderers) {
        if (renderer) renderer->SetSharedMaterial(configs[static_cast<size_t>(id)].TargetMaterial);
    }
}

bool BrushManager::Owns(int32_t id) const {
    return std::find(ManagerSaver.HasBuy.begin(), ManagerSaver.HasBuy.end(), id) != ManagerSaver.HasBuy.end();
}

}  // namespace th
