/*
 * Ties an object to the guide manager's table of named targets and turns its clicks into a game
 * event. Start fixes the base key, listens for clicks and registers, unless the key is to come
 * from SetGuideValue.
 */
#include "guide/GuideBind.h"

#include "config/GlobalFunc.h"
#include "guide/GuideManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"

namespace th {

TH_COMPONENT(GuideBind, btn, _orgBindBtn, BindBtn, BindCamera, bReBind);

void GuideBind::Start() {
    if (_orgBindBtn.empty()) _orgBindBtn = BindBtn;
    if (!btn) btn = GetComponent<Button>();
    if (btn && clickId_ < 0) {
        Ptr<GuideBind> self = this;
        clickId_ = btn->onClick.AddListener([self] {
            if (self) self->OnClick();
        });
    }
    if (!bReBind) GuideManager::Instance().AddGuideBtn(BindBtn, gameObject());
}

void GuideBind::OnClick() {
    GlobalFunc::N(GameEvent::GuideButtonClick, BindBtn);
}

void GuideBind::SetGuideValue(const std::string& newValue) {
    // This can run before Start, so the base key is saved here too. Base "card" given "7" and
    // later "8" ends as "card8", not "card78".
    if (_orgBindBtn.empty()) _orgBindBtn = BindBtn;
    GuideManager::Instance().DelGuideBtn(BindBtn);
    BindBtn = _orgBindBtn + newValue;
    GuideManager::Instance().AddGuideBtn(BindBtn, gameObject());
}

Vector3 GuideBind::VScreeen() const {
    if (!BindCamera) return Vector3::zero();
    return BindCamera->WorldToScreenPoint(transform()->position());
}

}  // namespace th
