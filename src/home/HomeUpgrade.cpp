/*
 * Runs a furniture spot from its star price to its chosen variant, keeping the state in a record
 * owned by the home save. A click on a locked spot pays the stars and marks it unlocking; Unlock
 * finishes that step, and later clicks ask for the tray. The tray's choice enters at
 * ChangeFuniture, which pays if needed and passes to SetFuniture for the shrinking and
 * ShowNewFuniture for the growing. Init must have bound the record first, as these steps do
 * nothing without it.
 */
#include "home/HomeUpgrade.h"

#include <algorithm>
#include <string>

#include "config/GlobalFunc.h"
#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "guide/GuideBind.h"
#include "home/HomeManager.h"
#include "level/furniture/LevelEffect.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Canvas.h"

namespace th {

TH_COMPONENT(HomeUpgrade, isBig, becomeSmaltime, becomebigtime, _configs, UpgradeButton, finishBuyButonsprite,
             StarChargeCount)
    .Method("HomeUpgradeClick", &HomeUpgrade::HomeUpgradeClick);

namespace {

// The home save is written at every change of a spot, as the player data is at every payment: a game
// killed after a purchase keeps both the price paid and what it bought.
void SaveTheHome() {
    HomeManager* home = HomeManager::Instance.get();
    if (home && home->Saver) home->Saver->SaveData();
}

// Null means that no payment can be made; callers must stop there.
DataManager* Wallet() {
    GameManager* game = GameManager::Instance.get();
    DataManager* wallet = game ? game->DataManager.get() : nullptr;
    if (!wallet) Debug::LogError("HomeUpgrade: no player data to pay with");
    return wallet;
}

}  // namespace

void HomeUpgrade::Init(HomeUpgradeSaver* record) {
    Saver = record;
    if (!Saver) return;
    if (UpgradeButton && !clickListener_)
        clickListener_ = UpgradeButton->onClick.AddListener([this] { HomeUpgradeClick(); });
    // HomeUpgradeClick ignores a spot that is unlocking, so one reloaded in that state could not
    // be clicked. The stars are already paid, so it goes on to unlocked.
    if (Saver->status == EUpdStatus::unlocking) Saver->status = EUpdStatus::unlocked;
    // Variants carrying their own active button stay as the scene has them.
    for (HomeUpgradeConfig& config : _configs) {
        if (config.obj && !config.obj->GetComponentInChildren<Button>()) config.obj->SetActive(false);
    }
    // The initial id of -1 fails this test, as does an id whose variant is gone, and both fall
    // back to the default variants.
    if (ValidVariant(Saver->CurrentFunitureId)) {
        _configs[static_cast<size_t>(Saver->CurrentFunitureId)].obj->SetActive(true);
    } else {
        for (HomeUpgradeConfig& config : _configs) {
            if (config.DefaultItem && config.obj) config.obj->SetActive(true);
        }
    }
    if (UpgradeButton) {
        imgUpdBtn = UpgradeButton->gameObject()->GetComponent<Image>();
        txtUpdBtn = UpgradeButton->gameObject()->GetComponentInChildren<Text>(true);
        if (txtUpdBtn) txtUpdBtn->text = std::to_string(StarChargeCount);
        // Tutorials point at the spot by its name; the button floats in the room, seen by the home's camera.
        if (GuideBind* bind = UpgradeButton->gameObject()->GetComponent<GuideBind>()) {
            bind->SetGuideValue(gameObject()->name());
            const Canvas* canvas = UpgradeButton->gameObject()->GetComponent<Canvas>();
            if (!bind->BindCamera && canvas) bind->BindCamera = canvas->eventCamera();
        }
    }
    // This follows the price label on purpose: SetUnlockBtn clears the text, and the other order
    // would put the price back on a paid spot.
    if (IsUnLocked()) SetUnlockBtn();
}

void HomeUpgrade::Unlock() {
    if (!Saver) return;
    Saver->status = EUpdStatus::unlocked;
    SetUnlockBtn();
    SaveTheHome();
}

void HomeUpgrade::SetUnlockBtn() {
    if (imgUpdBtn) imgUpdBtn->sprite = finishBuyButonsprite;
    if (txtUpdBtn) txtUpdBtn->text.clear();
}

void HomeUpgrade::HomeUpgradeClick() {
    if (!Saver) return;
    switch (Saver->status) {
        // The stars are paid but the spot is not open yet, so a further click neither pays again
        // nor opens the tray.
        case EUpdStatus::unlocking:
            return;
        case EUpdStatus::unlocked:
        case EUpdStatus::seted:
            GlobalFunc::N(GameEvent::HomeUIFunitureClick, this);
            return;
        case EUpdStatus::locked:
            break;
    }
    DataManager* wallet = Wallet();
    if (!wallet) return;
    Ptr<HomeUpgrade> self(this);
    wallet->Buy(MoneyType::Star, StarChargeCount, [self] {
        // The spot may be gone by the time the payment completes, so it is checked again here.
        if (!self || !self->Saver) return;
        self->Saver->status = EUpdStatus::unlocking;
        SaveTheHome();
        GlobalFunc::N(GameEvent::HomeUIFunitureUnlock, self.get());
    });
}

void HomeUpgrade::ChangeFuniture(int32_t id) {
    if (!Saver || id == Saver->CurrentFunitureId) return;
    if (!ValidVariant(id)) {
        Debug::LogWarning("HomeUpgrade " + name() + ": no variant " + std::to_string(id));
        return;
    }
    // An owned variant skips payment and goes straight to the swap. The -1 that a new record holds
    // in hasBuy matches no valid variant, so it gives nothing away.
    if (!HasBought(id)) {
        const HomeUpgradeConfig& config = _configs[static_cast<size_t>(id)];
        DataManager* wallet = Wallet();
        if (!wallet) return;
        if (!wallet->IsCanBuy(config.Type, config.Count)) {
            GlobalFunc::N(GameEvent::CoinNotEnough, MoneyType::Jem);
            return;
        }
        Ptr<HomeUpgrade> self(this);
        wallet->Buy(config.Type, config.Count, [self, id] {
            if (self) self->OnBought(id);
        });
    }
    SetFuniture(id);
}

void HomeUpgrade::OnBought(int32_t id) {
    if (!Saver) return;
    Saver->hasBuy.push_back(id);
    SaveTheHome();
    // Only the first purchase passes this test; later ones find the spot seted and leave the
    // zone's progress alone. The status changes before SetNewFuniture because that call counts the
    // stars of seted spots.
    if (Saver->status <= EUpdStatus::unlocking) {
        Saver->status = EUpdStatus::seted;
        if (HomeManager* home = HomeManager::Instance.get())
            home->SetNewFuniture(UpgradeButton ? UpgradeButton->gameObject() : nullptr);
    }
    SetFuniture(id);
}

GameObject* HomeUpgrade::OutgoingVariant() const {
    if (Saver && Saver->CurrentFunitureId >= 0) {
        return ValidVariant(Saver->CurrentFunitureId)
                   ? _configs[static_cast<size_t>(Saver->CurrentFunitureId)].obj.get()
                   : nullptr;
    }
    for (const HomeUpgradeConfig& config : _configs) {
        if (config.DefaultItem) return config.obj.get();
    }
    return nullptr;
}

void HomeUpgrade::SetFuniture(int32_t id) {
    // One swap per choice: a purchase paid on the spot completes inside ChangeFuniture, whose own swap
    // then finds it running; a rewarded-ad purchase completes after its variant is already in.
    if (!Saver || id == swapping_ || (swapping_ < 0 && id == Saver->CurrentFunitureId)) return;
    HomeManager* home = HomeManager::Instance.get();
    LevelEffect* effect = home ? home->Effect.get() : nullptr;
    const Vector3 sparkle(1.5f, 1.5f, 1.5f);
    GameObject* outgoing = OutgoingVariant();
    // With nothing to shrink, the new variant appears at once and becomes the current id. A second
    // call for the same id is then stopped by the current id, as swapping_ stays at -1.
    if (!outgoing) {
        if (effect) effect->PlayUpdateFUniture(transform()->position(), sparkle);
        ShowNewFuniture(id);
        return;
    }
    if (effect) {
        if (isBig) {
            effect->PlayUpdateFUniture(transform()->position(), sparkle);
        } else {
            effect->PlayChangeFuniture(outgoing->transform()->position());
        }
    }
    // Marked before the tween starts, while CurrentFunitureId still names the old variant; a
    // repeated call for this id meets the mark and returns.
    swapping_ = id;
    Ptr<HomeUpgrade> self(this);
    Ptr<GameObject> leaving(outgoing);
    DOScale(outgoing->transform(), Vector3::zero(), becomeSmaltime)
        .SetEase(Ease::InBack)
        .OnComplete([self, leaving, id] {
            // Hidden before the new variant is shown, so ShowNewFuniture finds the old one
            // inactive and leaves it alone.
            if (leaving) leaving->SetActive(false);
            if (self) self->ShowNewFuniture(id);
        });
}

void HomeUpgrade::ShowNewFuniture(int32_t id) {
    if (!Saver || !ValidVariant(id)) return;
    // Only the swap that set the mark clears it. If 2 is chosen while the swap to 1 runs, the
    // arrival of 1 leaves the mark at 2.
    if (swapping_ == id) swapping_ = -1;
    // A swap that overtook an earlier one leaves only its own variant standing.
    int32_t previous = Saver->CurrentFunitureId;
    // In that example 1 is current and still active when 2 arrives, so it is hidden here.
    if (previous != id && ValidVariant(previous)) {
        GameObject* old = _configs[static_cast<size_t>(previous)].obj.get();
        if (old->activeSelf() && swapping_ < 0) old->SetActive(false);
    }
    Saver->CurrentFunitureId = id;
    SaveTheHome();
    GameObject* incoming = _configs[static_cast<size_t>(id)].obj.get();
    // Growth starts from zero, and the tween to one also restores a variant that an earlier swap
    // shrank away.
    incoming->transform()->SetLocalScale(Vector3::zero());
    incoming->SetActive(true);
    DOScale(incoming->transform(), Vector3::one(), becomebigtime).SetEase(Ease::InElastic);
}

void HomeUpgrade::SetUpdBtnVis(bool vis) {
    if (UpgradeButton) UpgradeButton->gameObject()->SetActive(vis);
}

void HomeUpgrade::ChangeUpgradeButton(bool /*flag*/) {
    if (HomeManager* home = HomeManager::Instance.get()) home->SwitchFurnitureBtnVis();
}

bool HomeUpgrade::HasBought(int32_t id) const {
    return Saver && std::find(Saver->hasBuy.begin(), Saver->hasBuy.end(), id) != Saver->hasBuy.end();
}

bool HomeUpgrade::ValidVariant(int32_t id) const {
    return id >= 0 && static_cast<size_t>(id) < _configs.size() && _configs[static_cast<size_t>(id)].obj;
}

}  // namespace th
