#pragma once

#include <cstdint>
#include <vector>

#include "platform/async/Task.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ptr.h"
#include "platform/core/Transform.h"
#include "ui/FunitureDisplayItem.h"

namespace th {

class BrushButton;
class BrushManager;
class CurrentLevelFunitureManager;
class FunitureButton;
class HomeUpgrade;

// The variant tray: a strip of option cards for one owner at a time, a furniture slot of the level,
// a paint brush of the level or a home spot. A tapped card closes the tray and hands its option to
// the owner, which buys it when needed and puts it in place. While the tray is open the level
// controller is off, so touches on the cards do not reach the room. The home's tray also offers 15
// diamonds for a rewarded advertisement.
class FunitureDisplay : public Behaviour {
public:
    // Diamonds a watched advertisement gives in the home tray.
    static constexpr int32_t kAdDiamonds = 15;
    // One-second waits of the advertisement poll before the diamond comes back regardless.
    static constexpr int kAdPolls = 10;

    Ptr<Transform> content;
    std::vector<Ptr<FunitureDisplayItem>> items;
    Ptr<CurrentLevelFunitureManager> CurrentManager;
    Ptr<BrushManager> CurrentBrushManager;
    Ptr<GameObject> B_BtnADDiamond;
    Ptr<GameObject> B_Diamond;
    Ptr<GameObject> B_AD;
    Ptr<FunitureButton> curentBtn;
    Ptr<BrushButton> currentBrushBtn;
    Ptr<HomeUpgrade> _homeUpgrade;
    Task<void> _taskCheckAd;

    // Opens for a level slot (`bShowAD` is not used), for a brush, or for a home spot.
    void Display(CurrentLevelFunitureManager* manager, FunitureButton* btn, bool bShowAD);
    void Display(BrushManager* manager, BrushButton* btn);
    void Display(HomeUpgrade* upgrade);
    // Closes the tray and hands option `id` to the owner that opened it.
    void SetAcitveFuniture(int32_t id);
    // The watch-an-advertisement-for-diamonds button.
    void OnAdDiamond();
    // The waiting icon spins while an advertisement is being fetched.
    void StartRotate();
    void StopRotate();

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool receivesUpdates() const override { return false; }

private:
    // Fills the cards from 0 while both options and cards last; `fill` sets card i up for option i.
    template <class Fill>
    void FillCards(size_t options, Fill fill);
    void HideCards();
    // Opens the tray on the options of a level slot or a brush (both keep `configs` and `ManagerSaver`).
    template <class Manager>
    void ShowOptionsOf(Manager* manager);
    // The one-option shortcut: the only option is handed over at once.
    static void RekeyCard(FunitureDisplayItem& card, const GameObject* option);
    void TakeSingleOption(size_t options);
    void SwitchLevelController(bool enabled) const;
    Task<void> CheckAd();
};

}  // namespace th
