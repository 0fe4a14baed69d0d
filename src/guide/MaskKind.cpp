/*
 * Hides the mask only when both the panel manager and the panel exist, and opens it by packing the
 * four values into one MaskParam.
 */
#include "guide/MaskKind.h"

#include "guide/PanelCalls.h"
#include "ui/MaskParam.h"
#include "ui/UIManager.h"

namespace th {

void MaskKind::HideMask() {
    if (UIManager::Instance && UIManager::Instance->GetPanel(kPanel)) UIManager::Instance->HidePanel(kPanel);
}

void MaskKind::ShowMask(int32_t pType, const std::string& pParam, int32_t dType, const std::string& dParam,
                        std::function<void()> cb) {
    PanelCalls::Show(kPanel, MaskParam{pType, pParam, dType, dParam}, std::move(cb));
}

}  // namespace th
