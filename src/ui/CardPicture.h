#pragma once

#include <memory>

#include "platform/render/Sprite.h"

namespace th {

class GameObject;

// The card picture of a furniture variant that has none of its own: the variant drawn alone, seen
// from the room camera's corner view, onto a clear background. Drawn once per object and kept; null
// without a render device or anything to draw.
class CardPicture {
public:
    static constexpr int kSize = 160;

    static std::shared_ptr<Sprite> Of(GameObject* variant);
};

}  // namespace th
