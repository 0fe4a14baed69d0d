/*
 * Shows the panel named by the action's argument and keeps that name, because disposal needs it to
 * remove the panel and to recognise "OPUI".
 */
#include "guide/PanelGuide.h"

#include "guide/GuideManager.h"
#include "guide/PanelCalls.h"
#include "ui/UIManager.h"

namespace th {

bool PanelGuide::ExcuteGuide(const GuideParams& param, std::function<void()>, const GuideParams&) {
    PanelName = param.Param;
    PanelCalls::Show(PanelName, {}, [] {});
    return true;
}

void PanelGuide::Dispose(bool) {
    if (UIManager::Instance) UIManager::Instance->RemovePnl(PanelName);
    if (PanelName == "OPUI") GuideManager::Instance().UnloadOPRes();
}

}  // namespace th
