/*
 * Places the tutorial's hand and hole on a target and passes a tap on to the real button or piece.
 * Show resets the old targets, places the hand by pType and looks up what the tap will act on by
 * dType; the two are independent. Update repeats the placing so the hand follows a moving target.
 * OnGuideClick acts on what Show found and closes the mask.
 */
#include "ui/MaskUI.h"

#include "config/GlobalFunc.h"
#include "guide/GuideBind.h"
#include "guide/GuideManager.h"
#include "level/drag/BaseFunitureRayCast.h"
#include "level/play/CurrentLevelManager.h"
#include "platform/log/Debug.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransformUtility.h"
#include "ui/UIManager.h"

namespace th {

TH_COMPONENT(MaskUI, goHand, btnGuide, rctTrans).Base<BasePanel>();

void MaskUI::Show(std::any obj, std::function<void()> showCb) {
    _showFailCB = std::move(showCb);
    // The panel can be shown again, so targets found for the previous step must not carry over
    // into this one.
    gB = nullptr;
    btnExcGuide = nullptr;
    _furnitureRayCast = nullptr;
    if (btnGuide) {
        if (Button* button = btnGuide->GetComponent<Button>()) {
            // The hole is wired anew on each Show; without clearing, one tap would call
            // OnGuideClick several times.
            button->onClick.RemoveAllListeners();
            Ptr<MaskUI> self = this;
            button->onClick.AddListener([self] {
                if (self) self->OnGuideClick();
            });
        }
    }
    if (const auto* param = std::any_cast<MaskParam>(&obj)) _maskParam = *param;
    interval = 0.0f;
    if (_maskParam.pType == 2) {
        PlaceOnObject();
    } else if (_maskParam.pType == 1 && !PlaceOnBinding()) {
        return;
    }
    if (_maskParam.dType == 3) {
        if (GameObject* piece = GameObject::Find(_maskParam.dParam))
            _furnitureRayCast = piece->GetComponent<BaseFunitureRayCast>();
    } else if (_maskParam.dType == 1) {
        if (GameObject* target = GuideManager::Instance().GetGuideObj(_maskParam.dParam))
            btnExcGuide = target->GetComponent<Button>();
    }
    BasePanel::Show(std::move(obj), _showFailCB);
}

bool MaskUI::PlaceOnBinding() {
    GameObject* target = GuideManager::Instance().GetGuideObj(_maskParam.pParam);
    // A hidden button (a removed piece of clutter, a Next button not yet shown) cannot be tapped
    // through: pointing at it would leave the player under a mask with nothing to do.
    if (target && !target->activeInHierarchy()) target = nullptr;
    if (!target) {
        Debug::LogError(_maskParam.pParam + "引导按钮未找到");
        if (_showFailCB) _showFailCB();
        return false;
    }
    gB = target->GetComponent<GuideBind>();
    if (!rctTrans) rctTrans = gameObject()->GetComponent<RectTransform>();
    // A binding with its own camera supplies a screen point, which has to be converted for the UI
    // camera. Otherwise the target's world position is used as it is.
    if (gB && gB->BindCamera) {
        PlaceAtScreen(gB->VScreeen());
    } else if (goHand) {
        goHand->transform()->SetPosition(target->transform()->position());
    }
    return true;
}

void MaskUI::PlaceOnObject() {
    GameObject* target = GameObject::Find(_maskParam.pParam);
    CurrentLevelManager* level = CurrentLevelManager::Instance.get();
    if (!target || !level || !level->MainCamera) return;
    PlaceAtScreen(level->MainCamera->WorldToScreenPoint(target->transform()->position()));
}

void MaskUI::PlaceAtScreen(Vector3 screen) {
    if (!goHand) return;
    if (!rctTrans) rctTrans = gameObject()->GetComponent<RectTransform>();
    const Camera* uiCamera = UIManager::Instance ? UIManager::Instance->UCamera() : nullptr;
    Vector2 local;
    // On failure the hand keeps its last position instead of jumping to an unset point.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rctTrans.get(), Vector2(screen.x, screen.y),
                                                                  uiCamera, local))
        return;
    goHand->transform()->SetLocalPosition({local.x, local.y, 0.0f});
}

void MaskUI::Update() {
    interval += Time::deltaTime();
    // At 60 frames a second this lets about one frame in 30 through. The count uses scaled time,
    // so following pauses when the time scale is zero.
    if (interval < kFollowInterval) return;
    interval = 0.0f;
    if (_maskParam.pType == 2) {
        PlaceOnObject();
    } else if (_maskParam.pType == 1 && gB) {
        // A binding gone since the show leaves the hand where it was.
        GameObject* target = GuideManager::Instance().GetGuideObj(_maskParam.pParam);
        // Checked before the call because PlaceOnBinding logs an error and runs the failure
        // callback for a missing or hidden target, which would then repeat every half second.
        if (target && target->activeInHierarchy()) PlaceOnBinding();
    }
}

void MaskUI::OnGuideClick() {
    if (_maskParam.dType == 3 && _furnitureRayCast) {
        // The piece's drag is ended before listeners hear of the click, which names the piece by
        // its object name.
        _furnitureRayCast->EndDrag(false);
        GlobalFunc::N(GameEvent::FunitureClick, _furnitureRayCast->gameObject()->name());
    } else if (_maskParam.dType == 1 && btnExcGuide) {
        btnExcGuide->Press();
    }
    // Runs even when neither branch applied, so a target that has vanished does not leave the
    // player stuck under the mask.
    Close().Forget();
}

}  // namespace th
