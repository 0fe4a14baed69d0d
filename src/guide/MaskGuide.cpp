#include "guide/MaskGuide.h"

namespace th {

bool MaskGuide::ExcuteGuide(const GuideParams& param, std::function<void()> excCB,
                            const GuideParams& paramDone) {
    _excCB = std::move(excCB);
    // The mask calls this when the binding it should point at is not registered: the sub-step goes.
    std::function<void()> skip = _excCB;
    ShowMask(1, param.Param, 1, paramDone.Param, [skip] {
        HideMask();
        if (skip) skip();
    });
    return true;
}

}  // namespace th
