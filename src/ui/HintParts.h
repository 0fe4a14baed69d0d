#pragma once

#include <functional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ptr.h"

namespace th {

// What the two hint boxes share: a part grows in over a time, and a closing box shrinks its parts away.
class HintParts {
public:
    // Scales the part to full size over `seconds` (in and out), then calls `done`.
    static void Grow(GameObject* part, float seconds, std::function<void()> done);
    static void Shrink(const std::vector<Ptr<GameObject>>& parts);
};

}  // namespace th
