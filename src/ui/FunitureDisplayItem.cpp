/*
 * Fills one card of the variant tray from an option's config and its owner's save. The
 * InitFunitureDisplayItem overloads reduce a level slot, a brush or a home spot to the same set of
 * values, and Show passes them on to disPlay, which switches the widgets. Show also keeps the id
 * in currentid, and ChooseThisFuniture later sends that number back to the tray, so a card has to
 * be filled before a click on it means its own option.
 */
#include "ui/FunitureDisplayItem.h"

#include <algorithm>
#include <string>

#include "flow/MusicController.h"
#include "home/BrushConfig.h"
#include "home/HomeUpgradeConfig.h"
#include "home/HomeUpgradeSaver.h"
#include "level/play/BrushManagerSaver.h"
#include "level/play/FunitureConfig.h"
#include "level/play/FunitureManagerSaver.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/CardPicture.h"
#include "ui/FunitureDisplay.h"

namespace th {

TH_COMPONENT(FunitureDisplayItem, img, btn, play, setChoose, _AdJemCount, _JemCount, ChooseImg, TicksImg,
             ADImg, JemImg, StarImg, NotBuy, currentid, MoneyTypetype)
    .Method("ChooseThisFuniture", &FunitureDisplayItem::ChooseThisFuniture);

namespace {

bool ListHolds(const std::vector<int32_t>& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

void ShowIf(const Ptr<GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace

// The option's own picture wins; without one, CardPicture is asked for a picture of its object.
// The save decides the rest: with HasBuy {0, 2} and CurrentId 2, card 2 shows the marker and no
// price, card 0 shows neither, and card 1 shows its price unless its count is 0.
void FunitureDisplayItem::InitFunitureDisplayItem(const FunitureConfig& config, int32_t id,
                                                  const FunitureManagerSaver& saver) {
    std::shared_ptr<Sprite> picture = config.Pic ? config.Pic : CardPicture::Of(config.obj.get());
    Show(picture, id, config.Count, config.Type, id == saver.CurrentId, ListHolds(saver.HasBuy, id));
}

// No fallback from an object is tried for a brush: a config without Pic passes a null picture on
// to Show.
void FunitureDisplayItem::InitFunitureDisplayItem(const BrushConfig& config, int32_t id,
                                                  const BrushManagerSaver& saver) {
    Show(config.Pic, id, config.Count, config.Type, id == saver.CurrentId, ListHolds(saver.HasBuy, id));
}

void FunitureDisplayItem::InitFunitureDisplayItem(const HomeUpgradeConfig& config, int32_t id,
                                                  const HomeUpgradeSaver& saver) {
    std::shared_ptr<Sprite> picture =
        config.displaySpirte ? config.displaySpirte : CardPicture::Of(config.obj.get());
    Show(picture, id, config.Count, config.Type, id == saver.CurrentFunitureId, ListHolds(saver.hasBuy, id));
}

void FunitureDisplayItem::Show(const std::shared_ptr<Sprite>& picture, int32_t id, int32_t count,
                               MoneyType type, bool select, bool hasBuy) {
    if (img) {
        img->sprite = picture;
        // Sizing follows the assignment because the native size is that of the sprite now set.
        img->SetNativeSize();
    }
    ShowIf(setChoose, false);
    currentid = id;
    disPlay(count, type, select, hasBuy);
}

// Bought is tested before the price, so an option that was paid for never shows its count again,
// whatever the config says.
void FunitureDisplayItem::disPlay(int32_t count, MoneyType type, bool select, bool hasBuy) {
    MoneyTypetype = type;
    auto labels = [this](bool visible) {
        if (_AdJemCount) _AdJemCount->gameObject()->SetActive(visible);
        if (_JemCount) _JemCount->gameObject()->SetActive(visible);
    };
    auto icons = [this](bool jem, bool ticks, bool star, bool ad) {
        ShowIf(JemImg, jem);
        ShowIf(TicksImg, ticks);
        ShowIf(StarImg, star);
        ShowIf(ADImg, ad);
    };
    if (hasBuy) {
        labels(false);
        icons(false, false, false, false);
        ShowIf(NotBuy, false);
        ShowIf(setChoose, select);
        return;
    }
    ShowIf(setChoose, select);
    ShowIf(NotBuy, true);
    // A free option looks like a bought one: NotBuy, switched on just above, goes off again, while
    // the marker keeps what `select` gave it.
    if (count == 0) {
        labels(false);
        ShowIf(NotBuy, false);
        icons(false, false, false, false);
        return;
    }
    labels(true);
    std::string shown = std::to_string(count);
    if (_AdJemCount) _AdJemCount->text = shown;
    if (_JemCount) _JemCount->text = shown;
    switch (type) {
        case MoneyType::Jem:
            icons(true, false, false, false);
            break;
        case MoneyType::Ticks:
            icons(false, true, false, false);
            break;
        case MoneyType::Star:
            icons(false, false, true, false);
            break;
        case MoneyType::AD:
            icons(false, false, false, true);
            break;
        default:
            break;  // an unknown currency leaves the icons as they are
    }
}

void FunitureDisplayItem::ChooseThisFuniture() {
    if (play) play->SetAcitveFuniture(currentid);
    MusicController::Click();
}

}  // namespace th
