/*
 * Shows or hides a level's button by looking up two level ids in the finished list, and grows it
 * in when shown.
 */
#include "map/LevelEntrance.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TransformTweens.h"

namespace th {

void LevelEntrance::CheckShow(const std::vector<int32_t>& finishLevels) {
    if (!goButton) return;
    auto finished = [&](int32_t id) {
        return std::find(finishLevels.begin(), finishLevels.end(), id) != finishLevels.end();
    };
    // With openLevel 3 and levelID 4, finishing 3 shows the button and finishing 4 hides it.
    if (finished(openLevel) && !finished(levelID)) {
        goButton->SetActive(true);
        ShowAnim();
    } else {
        Hide();
    }
}

void LevelEntrance::ShowAnim() {
    if (!goButton) return;
    Transform* t = goButton->transform();
    t->SetLocalScale(Vector3::zero());
    DOScale(t, 0.6f, 1.0f).SetEase(Ease::InOutQuart);
}

void LevelEntrance::Hide() {
    if (goButton) goButton->SetActive(false);
}

}  // namespace th
