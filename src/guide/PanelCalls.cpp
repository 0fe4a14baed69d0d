/*
 * Forwards a request to the panel manager without awaiting it; with no manager, cb is dropped
 * without being called.
 */
#include "guide/PanelCalls.h"

#include "platform/log/Debug.h"
#include "ui/UIManager.h"

namespace th {

void PanelCalls::Show(const std::string& panel, std::any obj, std::function<void()> cb) {
    if (!UIManager::Instance) {
        Debug::LogError("guide: no panel manager to show " + panel);
        return;
    }
    UIManager::Instance->ShowPanel(panel, std::move(obj), std::move(cb)).Forget();
}

}  // namespace th
