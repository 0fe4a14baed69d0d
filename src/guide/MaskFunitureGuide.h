#pragma once

#include <functional>
#include <string>

#include "guide/BaseGuide.h"
#include "guide/MaskKind.h"

namespace th {

// "4": the mask points at a piece in the room and a tap in its hole taps the piece.
class MaskFunitureGuide : public MaskKind {
public:
    explicit MaskFunitureGuide(SubGuideConfig config) : MaskKind(std::move(config)) { InitGuide(); }

protected:
    bool ExcuteGuide(const GuideParams& param, std::function<void()> excCB,
                     const GuideParams& paramDone) override;
};

}  // namespace th
