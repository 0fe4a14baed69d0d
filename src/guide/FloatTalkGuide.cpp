/*
 * Passes the action's text to the main panel; without a panel it logs a warning and still reports
 * that it started.
 */
#include "guide/FloatTalkGuide.h"

#include "platform/log/Debug.h"
#include "ui/MainPanel.h"

namespace th {

bool FloatTalkGuide::ExcuteGuide(const GuideParams& param, std::function<void()>, const GuideParams&) {
    if (MainPanel::Instance) {
        MainPanel::Instance->Talk(param.Param);
    } else {
        Debug::LogWarning("guide: no main panel for the talk line " + param.Param);
    }
    return true;
}

}  // namespace th
