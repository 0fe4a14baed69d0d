#pragma once

#include <cstdint>
#include <functional>

#include "guide/GuideParams.h"
#include "guide/SubGuideConfig.h"
#include "platform/async/Task.h"

namespace th {

// Where one sub-step stands.
enum class EGuideStatu : int32_t {
    None = 0,      // made, no trigger looked at yet
    Checking = 1,  // triggers looked at, none matched
    action = 2,    // triggered: the action runs and the sub-step waits for its done condition
    Done = 3,
};

// One sub-step of a guide: its parsed texts and where it stands. A kind (talk, mask, line, panel,
// float talk) says what its action shows and how that goes away again.
class BaseGuide {
public:
    explicit BaseGuide(SubGuideConfig config);
    virtual ~BaseGuide() = default;
    BaseGuide(const BaseGuide&) = delete;
    BaseGuide& operator=(const BaseGuide&) = delete;

    // Removes what the kind shows.
    void Dispose() { Dispose(true); }

    EGuideStatu Status() const { return _status; }
    void Status(EGuideStatu status) { _status = status; }
    const SubGuideConfig& config() const { return _guideConfig; }
    const GuideParams& paramTrigger() const { return _paramTrigger; }

    // True when the candidate starts this sub-step; moves a waiting sub-step to Checking either way.
    bool CheckGuideTrigger(const GuideParams& pTrigger);
    // True (and Done) when the candidate ends this running sub-step.
    bool CheckGuideDone(const GuideParams& pDone);
    // Starts the action; false when it cannot show. `excCB` skips to the next sub-step.
    bool Excute(std::function<void()> excCB);
    // The done timer: true after its whole seconds of game time, false at once without a timer.
    Task<bool> CheckDelay();

    // Set by each kind: whether it puts the mask over the screen.
    virtual bool IsMask() const { return false; }

protected:
    // Call at the end of the kind's constructor.
    virtual void InitGuide() = 0;
    virtual bool ExcuteGuide(const GuideParams& param, std::function<void()> excCB,
                             const GuideParams& paramDone) = 0;
    virtual void Dispose(bool disposing) { (void)disposing; }

    SubGuideConfig _guideConfig;
    GuideParams _paramTrigger;
    GuideParams _paramCondition;
    GuideParams _paramAction;
    GuideParams _paramDone;

private:
    EGuideStatu _status = EGuideStatu::None;
};

}  // namespace th
