#pragma once

#include <functional>
#include <string>

#include "guide/BaseGuide.h"

namespace th {

// "1": the talk box types the action's text; the player closes it.
class TalkGuide : public BaseGuide {
public:
    explicit TalkGuide(SubGuideConfig config) : BaseGuide(std::move(config)) { InitGuide(); }

protected:
    void InitGuide() override {}
    bool ExcuteGuide(const GuideParams& param, std::function<void()> excCB,
                     const GuideParams& paramDone) override;
    // Leaves the talk box to the player; a mask left from before goes.
    void Dispose(bool disposing) override;

private:
    std::function<void()> _excCB;
};

}  // namespace th
