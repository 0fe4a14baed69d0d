/*
 * Grows the queued parts one at a time: AnimateNext takes the front part and hands itself on as
 * the completion callback, until the queue is empty and animEnd turns true. OnBgClick ignores taps
 * before that.
 */
#include "ui/MiniHintUI.h"

#include <string>

#include "platform/scene/ComponentRegistry.h"
#include "ui/HintParts.h"

namespace th {

TH_COMPONENT(MiniHintUI, AnimationTime, B_LstSequence, B_TxtTitle)
    .Base<BasePanel>()
    .Method("OnBgClick", &MiniHintUI::OnBgClick);

void MiniHintUI::Show(std::any obj, std::function<void()> showCB) {
    if (isShow) return;
    BasePanel::Show(obj, std::move(showCB));
    if (const auto* id = std::any_cast<int32_t>(&obj)) _levelID = *id;
    if (B_TxtTitle && _levelID > 0) B_TxtTitle->text = "Room " + std::to_string(_levelID) + " tips";
    // Fills a copy, since AnimateNext empties the queue while OnBgClick still needs the whole list
    // to shrink.
    _queAnimGO.assign(B_LstSequence.begin(), B_LstSequence.end());
    animEnd = false;
    AnimateNext();
}

void MiniHintUI::AnimateNext() {
    while (!_queAnimGO.empty() && !_queAnimGO.front())
        _queAnimGO.pop_front();
    if (_queAnimGO.empty()) {
        animEnd = true;
        return;
    }
    Ptr<GameObject> part = _queAnimGO.front();
    _queAnimGO.pop_front();
    Ptr<MiniHintUI> self = this;
    HintParts::Grow(part.get(), AnimationTime, [self] {
        if (self) self->AnimateNext();
    });
}

void MiniHintUI::OnBgClick() {
    if (!animEnd) return;
    HintParts::Shrink(B_LstSequence);
    Close().Forget();
}

}  // namespace th
