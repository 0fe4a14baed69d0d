#pragma once

#include <functional>
#include <string>

#include "guide/BaseGuide.h"

namespace th {

// "5": opens a panel, removed again when the sub-step ends.
class PanelGuide : public BaseGuide {
public:
    explicit PanelGuide(SubGuideConfig config) : BaseGuide(std::move(config)) { InitGuide(); }
    std::string PanelName;

protected:
    void InitGuide() override {}
    bool ExcuteGuide(const GuideParams& param, std::function<void()> excCB,
                     const GuideParams& paramDone) override;
    // Removes the panel; the opening panel's preloaded template goes with it.
    void Dispose(bool disposing) override;
};

}  // namespace th
