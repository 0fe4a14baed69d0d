#pragma once

#include <cstdint>
#include <memory>

#include "data/MoneyType.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/serial/Reflect.h"

namespace th {

// One paint of a brush: the material it puts on the brush's surfaces, its card picture and price.
struct BrushConfig {
    std::shared_ptr<Material> TargetMaterial;
    std::shared_ptr<Sprite> Pic;
    int32_t Count = 0;
    MoneyType Type = MoneyType::Jem;

    TH_FIELDS(TargetMaterial, Pic, Count, Type)
};

}  // namespace th
