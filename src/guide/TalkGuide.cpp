/*
 * Opens the talk box with the action's text and reports success at once, without waiting for the
 * box.
 */
#include "guide/TalkGuide.h"

#include "guide/MaskKind.h"
#include "guide/PanelCalls.h"

namespace th {

bool TalkGuide::ExcuteGuide(const GuideParams& param, std::function<void()> excCB, const GuideParams&) {
    _excCB = std::move(excCB);
    PanelCalls::Show("SteerUI", param.Param, [] {});
    return true;
}

void TalkGuide::Dispose(bool) {
    MaskKind::HideMask();
}

}  // namespace th
