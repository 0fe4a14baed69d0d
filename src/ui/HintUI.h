#pragma once

#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ptr.h"
#include "platform/math/Vector3.h"
#include "platform/scene/EnumNames.h"
#include "platform/ui/Button.h"
#include "ui/BasePanel.h"

namespace th {

// A hint box whose parts appear one after the other (growing in, or moving to their end markers); once
// all are shown a tap on the background closes it. The home screen opens it as "HomeHintUI" when the
// player is short of stars for a spot.
class HintUI : public BasePanel {
public:
    enum class EHintType : int32_t { fadein = 0, move = 1 };
    // World positions of a part's child markers "s" and "e" ("s" zero when missing; a part without "e"
    // has none).
    struct MoveData {
        Vector3 vStar;
        Vector3 vEnd;
    };

    // Seconds per part.
    float AnimationTime = 1.0f;
    std::deque<Ptr<GameObject>> _queAnimGO;
    // The parts, in the order they appear.
    std::vector<Ptr<GameObject>> B_LstSequence;
    bool animEnd = false;
    // The background's button: it closes the box, once the sequence has ended.
    Ptr<Button> BtnClose;
    EHintType HintType = EHintType::fadein;
    std::map<const GameObject*, MoveData> _dictMove;
    // Shown after the sequence ("tap to go on"); may be absent.
    Ptr<GameObject> B_GoFinish;

    void Show(std::any obj, std::function<void()> showCB) override;
    void OnBgClick();

protected:
    void Awake() override;

private:
    void AnimateNext();
    static std::optional<MoveData> ReadMoveData(const GameObject& part);
};

}  // namespace th

TH_ENUM(th::HintUI::EHintType, fadein, move);
