/*
 * Runs a panel's show, hide and close, with alpha fades spread over frames. The fades suspend, so
 * the panel may be destroyed or shown again in between; Hide, Close and HideAnimation each note
 * shows_ beforehand and compare it after waiting, giving up when a newer Show has raised it.
 */
#include "ui/BasePanel.h"

#include <utility>

#include "platform/async/RoutineWait.h"
#include "platform/async/Routines.h"
#include "platform/async/Tasks.h"
#include "platform/core/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "ui/UIManager.h"

namespace th {

TH_COMPONENT(BasePanel, panelType, Canvas)
    .Method("Hide", [](BasePanel& panel) { panel.Hide().Forget(); })
    .Method("Close", [](BasePanel& panel) { panel.Close().Forget(); });

void BasePanel::Awake() {
    UIManager::AddClickSounds(gameObject());
    canvasGroup = GetComponent<CanvasGroup>();
}

void BasePanel::Show(std::any /*obj*/, std::function<void()> showCB) {
    _showCB = std::move(showCB);
    gameObject()->SetActive(true);
    isShow = true;
    // Raised before the new fade starts, so a hide or close still waiting sees it and leaves the
    // panel up.
    ++shows_;
    Routines::Stop(showing_);
    showing_ = StartRoutine(this, ShowAnimation());
}

Routine BasePanel::ShowAnimation() {
    if (!canvasGroup) co_return;
    canvasGroup->SetAlpha(0.0f);
    while (canvasGroup && canvasGroup->alpha() < 1.0f) {
        canvasGroup->SetAlpha(canvasGroup->alpha() + Time::deltaTime());
        co_await NextFrame();
    }
    // The last step can overshoot, so alpha is set to exactly 1.
    if (canvasGroup) canvasGroup->SetAlpha(1.0f);
}

Task<void> BasePanel::HideAnimation() {
    // A fade-out ends a fade-in still running, so the two never pull against each other.
    Routines::Stop(showing_);
    // Locals are used after each wait because the panel itself may be gone by then.
    Ptr<BasePanel> self = this;
    Ptr<CanvasGroup> group = canvasGroup;
    const int shows = shows_;
    while (self && self->shows_ == shows && group && group->alpha() > 0.0f) {
        group->SetAlpha(group->alpha() - Time::deltaTime());
        co_await Tasks::NextFrame();
    }
    if (self && self->shows_ == shows && group) group->SetAlpha(0.0f);
}

Task<void> BasePanel::Hide() {
    OnHide();
    isShow = false;
    // An inactive panel has nothing to fade or deactivate.
    if (!gameObject()->activeSelf()) co_return;
    Ptr<BasePanel> self = this;
    const int shows = shows_;
    co_await HideAnimation();
    if (self && self->shows_ == shows) self->gameObject()->SetActive(false);
}

Task<void> BasePanel::Close() {
    isShow = false;
    Ptr<BasePanel> self = this;
    const int shows = shows_;
    // The copy outlives the panel, which is destroyed during its removal.
    std::string name = _pnlName;
    co_await HideAnimation();
    if (self && self->shows_ == shows && UIManager::Instance) UIManager::Instance->RemovePnl(name);
}

}  // namespace th
