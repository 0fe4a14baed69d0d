#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Ptr.h"
#include "platform/math/Vector2.h"

namespace th {

class GameObject;

// A level's entrance on the map: a button on a house, shown while the level it depends on is
// finished and the level itself is not.
struct LevelEntrance {
    int32_t levelID = 0;
    int32_t openLevel = 0;
    Vector2 vPos;              // position under the house
    Ptr<GameObject> goButton;  // the entrance copy; null when the house was not found

    // Shows (growing in) or hides the entrance for the player's finished levels.
    void CheckShow(const std::vector<int32_t>& finishLevels);
    void ShowAnim();
    void Hide();
};

}  // namespace th
