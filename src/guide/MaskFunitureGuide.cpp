#include "guide/MaskFunitureGuide.h"

namespace th {

bool MaskFunitureGuide::ExcuteGuide(const GuideParams& param, std::function<void()> excCB,
                                    const GuideParams& paramDone) {
    _excCB = std::move(excCB);
    // A piece that is missing leaves the hand where it is; the mask shows all the same.
    ShowMask(2, param.Param, 3, paramDone.Param, [] {});
    return true;
}

}  // namespace th
