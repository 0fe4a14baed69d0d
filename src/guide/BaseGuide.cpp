#include "guide/BaseGuide.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/async/Tasks.h"

namespace th {

BaseGuide::BaseGuide(SubGuideConfig config)
    : _guideConfig(std::move(config)),
      _paramTrigger(GuideParams::Parse(_guideConfig.Trigger)),
      _paramCondition(GuideParams::Parse(_guideConfig.Conditions)),
      _paramAction(GuideParams::Parse(_guideConfig.Action)),
      _paramDone(GuideParams::Parse(_guideConfig.Done)) {}

bool BaseGuide::CheckGuideTrigger(const GuideParams& pTrigger) {
    if (_status == EGuideStatu::action || _status == EGuideStatu::Done) return false;
    _status = EGuideStatu::Checking;
    // The conditions are kept for the designers; no trigger is refused because of them yet.
    return _paramTrigger == pTrigger;
}

bool BaseGuide::CheckGuideDone(const GuideParams& pDone) {
    if (_status == EGuideStatu::None || _status == EGuideStatu::Checking) return false;
    if (!(_paramDone == pDone)) return false;
    _status = EGuideStatu::Done;
    return true;
}

bool BaseGuide::Excute(std::function<void()> excCB) {
    _status = EGuideStatu::action;
    return ExcuteGuide(_paramAction, std::move(excCB), _paramDone);
}

namespace {

// Whole seconds of a timer text; a text that is not a number waits nothing.
int64_t WholeSeconds(const std::string& text) {
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(value) || value < 0.0) return 0;
    return static_cast<int64_t>(value);
}

}  // namespace

Task<bool> BaseGuide::CheckDelay() {
    if (_paramDone.Type != "4") co_return false;
    const int64_t milliseconds = WholeSeconds(_paramDone.Param) * 1000;
    co_await Tasks::Delay(milliseconds);
    co_return true;
}

}  // namespace th
