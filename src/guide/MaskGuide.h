#pragma once

#include <functional>
#include <string>

#include "guide/BaseGuide.h"
#include "guide/MaskKind.h"

namespace th {

// "2": the mask points at a screen binding and a tap in its hole clicks that binding.
class MaskGuide : public MaskKind {
public:
    explicit MaskGuide(SubGuideConfig config) : MaskKind(std::move(config)) { InitGuide(); }

protected:
    bool ExcuteGuide(const GuideParams& param, std::function<void()> excCB,
                     const GuideParams& paramDone) override;
};

}  // namespace th
