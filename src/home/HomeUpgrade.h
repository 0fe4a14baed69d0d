#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "home/HomeUpgradeConfig.h"
#include "home/HomeUpgradeSaver.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace th {

// One furniture spot of the home. Stars unlock it; then the variant tray picks which of its variants
// (objects already placed at the spot) stands there, buying each variant once. The first purchase
// furnishes the spot and raises its zone's progress.
class HomeUpgrade : public Behaviour {
public:
    // Big pieces swap with the upgrade sparkle at the spot instead of the change puff at the old piece.
    bool isBig = false;
    float becomeSmaltime = 0.2f;  // seconds the outgoing variant shrinks
    float becomebigtime = 0.2f;   // seconds the incoming variant grows
    // The variants; a variant's id is its position here.
    std::vector<HomeUpgradeConfig> _configs;
    Ptr<Button> UpgradeButton;
    Ptr<Image> imgUpdBtn;  // the button's image, found at Init
    Ptr<Text> txtUpdBtn;   // the button's price label, found at Init
    // The spot's record inside the home save, bound at Init (the save's list keeps its size from then
    // on, so the record stays put).
    HomeUpgradeSaver* Saver = nullptr;
    // The button's picture once the stars are paid.
    std::shared_ptr<Sprite> finishBuyButonsprite;
    int32_t StarChargeCount = 1;  // stars that unlock the spot

    Button* FurnitureButton() const { return UpgradeButton.get(); }
    int32_t StarCharge() const { return StarChargeCount; }
    EUpdStatus status() const { return Saver ? Saver->status : EUpdStatus::locked; }

    // Binds the record and puts the spot in its saved state: the chosen variant (or the default ones),
    // the button's look and price. A spot whose unlock flight was cut off comes back unlocked.
    void Init(HomeUpgradeSaver* record);
    bool IsUnLocked() const { return status() > EUpdStatus::locked; }
    // The unlock flight has landed: the spot is unlocked and its button says so.
    void Unlock();
    // The spot's button: pays the stars of a locked spot, or asks for the variant tray.
    void HomeUpgradeClick();
    // The tray's choice of variant `id`: bought when not owned yet (refused with a hint when it cannot
    // be paid), then swapped in.
    void ChangeFuniture(int32_t id);
    // Makes variant `id` the current one and grows it in.
    void ShowNewFuniture(int32_t id);
    void SetUpdBtnVis(bool vis);
    // The show-all-buttons switch of the home; `flag` is not used.
    void ChangeUpgradeButton(bool flag);

protected:
    bool receivesUpdates() const override { return false; }

private:
    // The purchase of variant `id` went through.
    void OnBought(int32_t id);
    // Plays the swap from the variant shown now to variant `id`.
    void SetFuniture(int32_t id);
    // The variant leaving the spot on a swap: the chosen one, else the first default one, else none.
    GameObject* OutgoingVariant() const;
    void SetUnlockBtn();
    bool HasBought(int32_t id) const;
    bool ValidVariant(int32_t id) const;

    int clickListener_ = 0;
    // The variant a running swap brings in (-1: none), so a purchase that completes while its own
    // swap runs does not start it a second time.
    int32_t swapping_ = -1;
};

}  // namespace th
