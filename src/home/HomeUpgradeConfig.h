#pragma once

#include <cstdint>
#include <memory>

#include "data/MoneyType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ptr.h"
#include "platform/render/Sprite.h"
#include "platform/serial/Reflect.h"

namespace th {

// One furniture variant of a home spot: its object, already placed at the spot, and its price.
struct HomeUpgradeConfig {
    Ptr<GameObject> obj;
    bool DefaultItem = false;               // shown while nothing has been chosen
    bool DisplayThisItem = true;            // offered in the variant tray
    std::shared_ptr<Sprite> displaySpirte;  // its card picture in the tray
    int32_t Count = 0;
    MoneyType Type = MoneyType::Jem;

    HomeUpgradeConfig() = default;
    explicit HomeUpgradeConfig(GameObject* object) : obj(object) {}

    TH_FIELDS(obj, DefaultItem, DisplayThisItem, displaySpirte, Count, Type)
};

}  // namespace th
