/*
 * Fills a tray of cards with the options of one owner at a time and sends the chosen index back to
 * that owner. The owner is a furniture slot, a brush slot or a home upgrade; each Display clears
 * the other two, so SetAcitveFuniture reaches just one. While the tray is enabled, the running
 * level is disabled. For home upgrades the tray also offers diamonds for a rewarded ad, with a
 * turning icon while no ad is ready.
 */
#include "ui/FunitureDisplay.h"

#include <string>

#include "config/GlobalFunc.h"
#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "guide/GuideBind.h"
#include "home/BrushButton.h"
#include "home/BrushManager.h"
#include "home/HomeUpgrade.h"
#include "level/play/CurrentLevelFunitureManager.h"
#include "level/play/CurrentLevelManager.h"
#include "platform/async/Tasks.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "ui/FunitureButton.h"
#include "ui/RewardedAds.h"

namespace th {

TH_COMPONENT(FunitureDisplay, content, items, B_BtnADDiamond, B_Diamond, B_AD)
    .Method("OnAdDiamond", &FunitureDisplay::OnAdDiamond)
    .Method<int32_t>("SetAcitveFuniture", &FunitureDisplay::SetAcitveFuniture);

void FunitureDisplay::HideCards() {
    for (const Ptr<FunitureDisplayItem>& item : items)
        if (item) item->gameObject()->SetActive(false);
}

// Card i stands for option i. Options beyond the last card are not shown, and a card whose fill
// returns false stays hidden, leaving a gap, so the index still names the right option.
template <class Fill>
void FunitureDisplay::FillCards(size_t options, Fill fill) {
    for (size_t i = 0; i < options && i < items.size(); ++i) {
        if (!items[i]) continue;
        if (!fill(*items[i], static_cast<int32_t>(i))) continue;
        items[i]->gameObject()->SetActive(true);
    }
}

// Cards are reused between owners, so the key has to follow the option now shown.
void FunitureDisplay::RekeyCard(FunitureDisplayItem& card, const GameObject* option) {
    // Tutorials point at a card by the option it shows: "FChoose" followed by the option's object name.
    if (!option || !card.btn) return;
    if (GuideBind* bind = card.btn->gameObject()->GetComponent<GuideBind>())
        bind->SetGuideValue(option->name());
}

// A lone option is chosen at once without waiting for a click, which also closes the tray again.
// The owner must therefore be stored before this runs.
void FunitureDisplay::TakeSingleOption(size_t options) {
    if (options != 1) return;
    if (!items.empty() && items[0]) items[0]->gameObject()->SetActive(true);
    SetAcitveFuniture(0);
}

// Serves both kinds of manager, which share the members configs and ManagerSaver. A null manager
// leaves the tray open with no cards.
template <class Manager>
void FunitureDisplay::ShowOptionsOf(Manager* manager) {
    gameObject()->SetActive(true);
    HideCards();
    if (!manager) return;
    FillCards(manager->configs.size(), [manager](FunitureDisplayItem& card, int32_t i) {
        card.InitFunitureDisplayItem(manager->configs[static_cast<size_t>(i)], i, manager->ManagerSaver);
        return true;
    });
    TakeSingleOption(manager->configs.size());
}

void FunitureDisplay::Display(CurrentLevelFunitureManager* manager, FunitureButton* btn, bool /*bShowAD*/) {
    if (B_BtnADDiamond) B_BtnADDiamond->SetActive(false);
    curentBtn = btn;
    CurrentManager = manager;
    // Clearing the other owners keeps a choice made here from also reaching a brush or an upgrade
    // shown earlier.
    currentBrushBtn = nullptr;
    _homeUpgrade = nullptr;
    if (manager) {
        // The keys are set before ShowOptionsOf activates the cards, and before a lone option can
        // close the tray.
        for (size_t i = 0; i < manager->configs.size() && i < items.size(); ++i)
            if (items[i]) RekeyCard(*items[i], manager->configs[i].obj.get());
    }
    ShowOptionsOf(manager);
}

void FunitureDisplay::Display(BrushManager* manager, BrushButton* btn) {
    if (B_BtnADDiamond) B_BtnADDiamond->SetActive(false);
    currentBrushBtn = btn;
    CurrentBrushManager = manager;
    curentBtn = nullptr;
    _homeUpgrade = nullptr;
    ShowOptionsOf(manager);
}

void FunitureDisplay::Display(HomeUpgrade* upgrade) {
    if (!RewardedAds::ControllerExists() || RewardedAds::IsReady()) {
        // With an ad ready, or with no ad controller to wait for, the turning icon is not needed.
        if (B_AD) B_AD->SetActive(false);
    } else if (!_taskCheckAd.valid() || _taskCheckAd.IsCompletedSuccessfully()) {
        // Reached only when no earlier CheckAd is still running, so reopening the tray does not
        // start a second poll beside the first.
        StartRotate();
    }
    if (B_BtnADDiamond) B_BtnADDiamond->SetActive(true);
    _homeUpgrade = upgrade;
    CurrentBrushManager = nullptr;
    curentBtn = nullptr;
    currentBrushBtn = nullptr;
    gameObject()->SetActive(true);
    HideCards();
    if (!upgrade) return;
    // Stands in when the upgrade has no saver, so the cards always get a valid reference; static,
    // so it outlives the call.
    static const HomeUpgradeSaver kNothingBought;
    const HomeUpgradeSaver& saver = upgrade->Saver ? *upgrade->Saver : kNothingBought;
    FillCards(upgrade->_configs.size(), [upgrade, &saver](FunitureDisplayItem& card, int32_t i) {
        const HomeUpgradeConfig& config = upgrade->_configs[static_cast<size_t>(i)];
        if (!config.DisplayThisItem) return false;
        card.InitFunitureDisplayItem(config, i, saver);
        RekeyCard(card, config.obj.get());
        return true;
    });
    TakeSingleOption(upgrade->_configs.size());
    // Sent after the cards are filled and keyed, even when a lone option has already closed the
    // tray.
    GlobalFunc::N(GameEvent::GuideUIShow, std::string("FChoose") + upgrade->gameObject()->name());
}

// Closes the tray and opens option id on the current owner; id is the index in that owner's
// configs.
void FunitureDisplay::SetAcitveFuniture(int32_t id) {
    gameObject()->SetActive(false);
    // The button and its manager are tested together, because the other Display calls clear the
    // button but may leave an old manager behind.
    if (curentBtn && CurrentManager) CurrentManager->Open(id);
    if (currentBrushBtn && CurrentBrushManager) CurrentBrushManager->Open(id);
    if (_homeUpgrade) _homeUpgrade->ChangeFuniture(id);
}

// Offers kAdDiamonds for watching an ad, and does nothing unless an ad is ready.
void FunitureDisplay::OnAdDiamond() {
    if (!RewardedAds::ControllerExists() || !RewardedAds::IsReady()) return;
    GameManager* game = GameManager::Instance.get();
    if (!game || !game->DataManager) return;
    Ptr<FunitureDisplay> self = this;
    game->DataManager->Buy(MoneyType::AD, kAdDiamonds, [self] {
        // The next ad may not be loaded yet, so the waiting icon starts again, but only if the
        // tray still exists.
        if (self && (!RewardedAds::ControllerExists() || !RewardedAds::IsReady())) self->StartRotate();
        GameManager* owner = GameManager::Instance.get();
        // The diamonds are added outside the test of self, so the player gets them even if the
        // tray is gone by then.
        if (owner && owner->DataManager)
            owner->DataManager->SetJemCount(owner->DataManager->JemCount() + kAdDiamonds);
    });
}

void FunitureDisplay::StartRotate() {
    if (B_AD) {
        B_AD->SetActive(true);
        Transform* spin = B_AD->transform();
        // Starts from a known angle, since an earlier spin may have been stopped anywhere.
        spin->SetLocalRotation(Quaternion::identity());
        // Each loop goes on from where the last one ended, 0 to -180 to -360, so the icon turns
        // steadily. It has no end of its own and runs until StopRotate kills it.
        DOLocalRotate(spin, {0.0f, 0.0f, -180.0f}, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Incremental);
    }
    if (B_Diamond) B_Diamond->SetActive(false);
    // The task is kept so that Display can see whether a poll is still running.
    _taskCheckAd = CheckAd();
}

// Looks once a second for a ready ad and then ends the spin; it also gives up after a limit, so
// the icon does not turn for ever.
Task<void> FunitureDisplay::CheckAd() {
    Ptr<FunitureDisplay> self = this;
    int polls = 0;
    while (!(RewardedAds::ControllerExists() && RewardedAds::IsReady())) {
        ++polls;
        co_await Tasks::Delay(1000);
        // Tested after the wait, so the limit allows one more wait than its value: a limit of 3
        // would give four.
        if (polls > kAdPolls) break;
    }
    // The tray may have been destroyed during a wait, so it is reached only through self.
    if (self) self->StopRotate();
}

void FunitureDisplay::StopRotate() {
    if (!B_AD) return;
    B_AD->SetActive(false);
    if (B_Diamond) B_Diamond->SetActive(true);
    // The spin loops without end, so hiding the icon is not enough and the tween is killed as
    // well.
    Tweens::Kill(B_AD->transform());
}

// Switches the level off while the tray is up; OnDisable switches it on again however the tray was
// closed.
void FunitureDisplay::OnEnable() {
    SwitchLevelController(false);
}

void FunitureDisplay::OnDisable() {
    SwitchLevelController(true);
}

void FunitureDisplay::SwitchLevelController(bool enabled) const {
    // Outside a level, as with home upgrades, there may be no manager, and then nothing is
    // switched.
    if (CurrentLevelManager* level = CurrentLevelManager::Instance.get()) level->SetEnabled(enabled);
}

}  // namespace th
