#pragma once

#include <cstdint>
#include <memory>

#include "data/MoneyType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ptr.h"
#include "platform/render/Sprite.h"
#include "platform/serial/Reflect.h"

namespace th {

// One variant of a furniture-choice slot: the object standing in the room when it is chosen, its card
// picture in the tray and its price.
struct FunitureConfig {
    Ptr<GameObject> obj;
    std::shared_ptr<Sprite> Pic;
    int32_t Count = 0;  // the price; 0 is free
    MoneyType Type = MoneyType::Jem;

    TH_FIELDS(obj, Pic, Count, Type)
};

}  // namespace th
