#pragma once

#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ptr.h"
#include "platform/ui/Text.h"
#include "ui/BasePanel.h"

namespace th {

// The level's small hint box, opened by the HUD's hint button with the room's level id: its parts grow
// in one after the other, and a tap on the background closes it once all are shown.
class MiniHintUI : public BasePanel {
public:
    int32_t _levelID = 0;
    float AnimationTime = 1.0f;
    std::deque<Ptr<GameObject>> _queAnimGO;
    // The parts, in order; the template draws them at scale 0.
    std::vector<Ptr<GameObject>> B_LstSequence;
    bool animEnd = false;
    // The box's title, which names the room; may be absent.
    Ptr<th::Text> B_TxtTitle;

    // `obj` is the level id (32-bit integer).
    void Show(std::any obj, std::function<void()> showCB) override;
    void OnBgClick();

private:
    void AnimateNext();
};

}  // namespace th
