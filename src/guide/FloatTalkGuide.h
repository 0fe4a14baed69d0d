#pragma once

#include <functional>
#include <string>

#include "guide/BaseGuide.h"

namespace th {

// "6": the main panel's talk bubble types the action's text.
class FloatTalkGuide : public BaseGuide {
public:
    explicit FloatTalkGuide(SubGuideConfig config) : BaseGuide(std::move(config)) { InitGuide(); }

protected:
    void InitGuide() override {}
    bool ExcuteGuide(const GuideParams& param, std::function<void()> excCB,
                     const GuideParams& paramDone) override;
};

}  // namespace th
