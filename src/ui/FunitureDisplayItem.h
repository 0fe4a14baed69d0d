#pragma once

#include <cstdint>
#include <memory>

#include "data/MoneyType.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ptr.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace th {

class FunitureDisplay;
struct BrushConfig;
struct BrushManagerSaver;
struct FunitureConfig;
struct FunitureManagerSaver;
struct HomeUpgradeConfig;
struct HomeUpgradeSaver;

// One card of the variant tray: the option's picture, a marker on the current choice and, while the
// option is not bought, its price as a count and a currency icon. Card i always shows option i.
class FunitureDisplayItem : public Behaviour {
public:
    Ptr<Image> img;
    Ptr<Image> btn;
    Ptr<FunitureDisplay> play;
    Ptr<GameObject> setChoose;
    Ptr<Text> _AdJemCount;
    Ptr<Text> _JemCount;
    Ptr<GameObject> ChooseImg;  // kept for the designers
    Ptr<GameObject> TicksImg;
    Ptr<GameObject> ADImg;
    Ptr<GameObject> JemImg;
    Ptr<GameObject> StarImg;
    Ptr<GameObject> NotBuy;
    int32_t currentid = 0;
    MoneyType MoneyTypetype = MoneyType::Jem;

    // Shows option `id` of a level slot, a brush or a home spot, with that owner's saved choice.
    void InitFunitureDisplayItem(const FunitureConfig& config, int32_t id, const FunitureManagerSaver& saver);
    void InitFunitureDisplayItem(const BrushConfig& config, int32_t id, const BrushManagerSaver& saver);
    void InitFunitureDisplayItem(const HomeUpgradeConfig& config, int32_t id, const HomeUpgradeSaver& saver);
    // The price and marker widgets.
    void disPlay(int32_t count, MoneyType type, bool select, bool hasBuy);
    // The card's click: hands the option to the tray's owner.
    void ChooseThisFuniture();
    void DisplayThisFuniture() {}
    Image* Btn() const { return btn.get(); }

private:
    void Show(const std::shared_ptr<Sprite>& picture, int32_t id, int32_t count, MoneyType type, bool select,
              bool hasBuy);
};

}  // namespace th
