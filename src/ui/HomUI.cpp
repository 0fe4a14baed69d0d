#include "ui/HomUI.h"

#include "platform/scene/ComponentRegistry.h"

namespace th {

TH_COMPONENT(HomUI).Base<BasePanel>();

Task<void> HomUI::Hide() {
    ClearEvent();
    BasePanel::Hide().Forget();
    co_return;
}

void HomUI::ClearEvent() {}

void HomUI::OnDestroy() {
    ClearEvent();
}

}  // namespace th
