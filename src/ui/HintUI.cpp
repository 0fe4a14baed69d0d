/*
 * Plays a hint box's parts one at a time from a queue. Show fills the queue and, for moving hints,
 * a table of end positions. AnimateNext takes the front part and starts its tween, whose
 * completion calls AnimateNext again; the empty queue ends the chain, enables the close button and
 * sets animEnd, which OnBgClick waits for.
 */
#include "ui/HintUI.h"

#include <optional>

#include "platform/core/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/tween/TransformTweens.h"
#include "ui/HintParts.h"

namespace th {

TH_COMPONENT(HintUI, AnimationTime, B_LstSequence, BtnClose, HintType, B_GoFinish)
    .Base<BasePanel>()
    .Method("OnBgClick", &HintUI::OnBgClick);

void HintUI::Awake() {
    BasePanel::Awake();
    if (B_GoFinish) B_GoFinish->SetActive(false);
    if (BtnClose) BtnClose->interactable = false;
}

std::optional<HintUI::MoveData> HintUI::ReadMoveData(const GameObject& part) {
    // A part without an end marker has nowhere to go: it is passed over rather than sent to the origin.
    Transform* end = part.transform()->Find("e");
    if (!end) return std::nullopt;
    MoveData move;
    if (Transform* start = part.transform()->Find("s")) move.vStar = start->position();
    move.vEnd = end->position();
    return move;
}

void HintUI::Show(std::any obj, std::function<void()> showCB) {
    if (isShow) return;
    BasePanel::Show(std::move(obj), std::move(showCB));
    _queAnimGO.clear();
    _dictMove.clear();
    for (const Ptr<GameObject>& part : B_LstSequence) {
        if (!part) continue;
        if (HintType == EHintType::move) {
            // A part without "e" gets no entry here but is still queued; AnimateNext finds no move
            // for it and goes straight on.
            if (std::optional<MoveData> move = ReadMoveData(*part)) _dictMove[part.get()] = *move;
        } else {
            part->transform()->SetLocalScale(Vector3::zero());
        }
        _queAnimGO.push_back(part);
    }
    // Must be cleared before AnimateNext: with no parts queued, that call sets it to true right
    // away.
    animEnd = false;
    AnimateNext();
}

void HintUI::AnimateNext() {
    if (_queAnimGO.empty()) {
        if (BtnClose) BtnClose->interactable = true;
        if (B_GoFinish) B_GoFinish->SetActive(true);
        animEnd = true;
        return;
    }
    Ptr<GameObject> part = _queAnimGO.front();
    _queAnimGO.pop_front();
    // The completion tests this handle, so a panel gone in mid-tween ends the chain there.
    Ptr<HintUI> self = this;
    auto next = [self] {
        if (self) self->AnimateNext();
    };
    // A part destroyed since Show counts as done, so the parts behind it still appear.
    if (!part) {
        next();
        return;
    }
    if (HintType == EHintType::fadein) {
        HintParts::Grow(part.get(), AnimationTime, next);
        return;
    }
    // The part starts where it stands and moves to its end marker.
    auto move = _dictMove.find(part.get());
    if (move == _dictMove.end()) {
        next();
        return;
    }
    DOMove(part->transform(), move->second.vEnd, AnimationTime).SetEase(Ease::InOutQuad).OnComplete(next);
}

void HintUI::OnBgClick() {
    if (!animEnd) return;
    HintParts::Shrink(B_LstSequence);
    Close().Forget();
}

}  // namespace th
