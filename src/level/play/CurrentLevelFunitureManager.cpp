/*
 * Runs one choice slot from its record: CurrentId is the index of the chosen variant in configs,
 * or -1 for none, and HasBuy lists the variants paid for. Init restores that state and the
 * matching scene objects. Afterwards Open either shows a bought variant at once or hands the
 * wallet a callback, which leads through BuyFuniture to the same ShowFunitureChoose.
 */
#include "level/play/CurrentLevelFunitureManager.h"

#include <algorithm>
#include <string>

#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/FunitureSlotButton.h"
#include "level/play/LevelServices.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/CurveTraits.h"
#include "platform/tween/TransformTweens.h"

namespace th {

TH_COMPONENT(CurrentLevelFunitureManager, IsActiveBeginGame, scaleCurve, animationDuration, configs,
             CurrentFuniture, Button);
TH_COMPONENT(FunitureSlotButton);

GameObject* CurrentLevelFunitureManager::VariantObject(int32_t id) const {
    // The range check also covers -1, so callers can pass CurrentId without testing for an empty
    // slot.
    if (id < 0 || id >= static_cast<int32_t>(configs.size())) return nullptr;
    return configs[static_cast<size_t>(id)].obj.get();
}

bool CurrentLevelFunitureManager::HasBought(int32_t id) const {
    const auto& bought = ManagerSaver.HasBuy;
    return std::find(bought.begin(), bought.end(), id) != bought.end();
}

void CurrentLevelFunitureManager::Init(const FunitureManagerSaver& managerSaver) {
    // The slot keeps its own copy, so later choices change ManagerSaver and not the record passed
    // in.
    ManagerSaver = managerSaver;
    for (const FunitureConfig& config : configs) {
        if (config.obj) config.obj->SetActive(false);
    }
    // A saved choice wins over the authored one, and variant 0 is the last resort for a slot
    // filled from the start. A saved 2 stays 2; a saved -1 with variant 1 authored becomes 1. None
    // of this adds to HasBuy, so preselecting a variant does not mark it as bought.
    if (CurrentFuniture && ManagerSaver.CurrentId == -1) {
        for (size_t i = 0; i < configs.size(); ++i) {
            if (configs[i].obj == CurrentFuniture) {
                ManagerSaver.CurrentId = static_cast<int32_t>(i);
                break;
            }
        }
    }
    if (ManagerSaver.CurrentId == -1 && IsActiveBeginGame) ManagerSaver.CurrentId = 0;
    if (ManagerSaver.CurrentId != -1) {
        CurrentFuniture = VariantObject(ManagerSaver.CurrentId);
        if (CurrentFuniture) CurrentFuniture->SetActive(true);
        if (Button) Button->ChangeStateToFinish();
    }
    gameObject()->SetActive(true);
    if (IsActiveBeginGame && Button) Button->gameObject()->SetActive(false);
}

void CurrentLevelFunitureManager::Open(int32_t id) {
    LevelServices::PlayClick();
    if (!VariantObject(id)) {
        Debug::LogError(gameObject()->name() + " has no variant " + std::to_string(id));
        return;
    }
    if (HasBought(id)) {
        ShowFunitureChoose(id);
        return;
    }
    GameManager* game = GameManager::Instance.get();
    DataManager* wallet = game ? game->DataManager.get() : nullptr;
    if (!wallet) {
        Debug::LogWarning(gameObject()->name() + ": no wallet to buy variant " + std::to_string(id) +
                          " with");
        return;
    }
    const FunitureConfig& config = configs[static_cast<size_t>(id)];
    // The callback checks this handle before use, in case the slot is gone by the time the wallet
    // calls back.
    Ptr<CurrentLevelFunitureManager> self = this;
    wallet->Buy(config.Type, config.Count, [self, id] {
        if (self) self->BuyFuniture(id);
    });
}

void CurrentLevelFunitureManager::BuyFuniture(int32_t id) {
    ManagerSaver.HasBuy.push_back(id);
    // A size of 1 just after the push marks the first purchase, so later ones do not finish
    // another action.
    if (ManagerSaver.HasBuy.size() == 1) {
        ManagerSaver.CurrentId = id;
        if (CurrentLevelManager* level = CurrentLevelManager::Instance.get()) level->FinishStep();
    }
    ShowFunitureChoose(id);
}

void CurrentLevelFunitureManager::ShowFunitureChoose(int32_t id) {
    // In an empty slot this makes the hide below act on the chosen variant itself, which is
    // switched on again further down. Choosing the variant already shown takes the same route and
    // replays its pop-in.
    if (ManagerSaver.CurrentId == -1) ManagerSaver.CurrentId = id;
    if (GameObject* shown = VariantObject(ManagerSaver.CurrentId)) shown->SetActive(false);
    ManagerSaver.CurrentId = id;
    GameObject* chosen = VariantObject(id);
    CurrentFuniture = chosen;
    if (chosen) {
        // Shrunk before it is activated, so it does not flash at full size before the tween
        // starts. The tween ends at local scale one, whatever scale the variant had in the scene.
        chosen->transform()->SetLocalScale(Vector3::zero());
        chosen->SetActive(true);
        DOScale(chosen->transform(), Vector3::one(), animationDuration).SetEase(scaleCurve);
        CurrentLevelManager* level = CurrentLevelManager::Instance.get();
        if (level && level->Effect) level->Effect->PlayChangeFuniture(chosen->transform()->position());
    }
    if (Button) Button->ShowFinish();
}

void CurrentLevelFunitureManager::SetFunitureBtn(bool vis) {
    // A slot may have no button; the call then does nothing.
    if (Button) Button->gameObject()->SetActive(vis);
}

void CurrentLevelFunitureManager::EndingLevelFunitureChoose() {
    SetFunitureBtn(false);
    LevelServices::PlayClick();
}

}  // namespace th
