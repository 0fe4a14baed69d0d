/*
 * Turns the cover's spinner and asks the panel manager each frame whether loading is still going
 * on. The first frame that finds it over starts the close, which fades the picture and its content
 * together and then destroys the object. closing_ is never reset, so the fade starts once.
 */
#include "ui/Loading.h"

#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "ui/UIManager.h"

namespace th {

TH_COMPONENT(Loading, CloseTime, isInit, oPenAnimation, oPenAnimationtime, Panel, Content, Spinner,
             spinDegreesPerSecond);

void Loading::Update() {
    if (Spinner) {
        // At 240 degrees a second, a frame of 1/60 s turns it by -4 degrees. Unscaled time keeps
        // it moving when the game's time scale is zero.
        const float turn = -spinDegreesPerSecond * Time::unscaledDeltaTime();
        Spinner->SetLocalRotation(Spinner->localRotation() * Quaternion::Euler(0.0f, 0.0f, turn));
    }
    UIManager* ui = UIManager::Instance.get();
    // A missing panel manager counts as done, so the cover does not stay up for good.
    if (!closing_ && !(ui && ui->IsLoading())) CloseLoadingUI();
}

void Loading::SetAlpha(float alpha) {
    if (Panel) {
        Color color = Panel->color;
        color.a = alpha;
        Panel->color = color;
    }
    if (Content) Content->SetAlpha(alpha);
}

void Loading::CloseLoadingUI() {
    if (closing_) return;
    closing_ = true;
    // The place behind is ready: taps reach it while the cover fades.
    if (Panel) Panel->raycastTarget = false;
    SetAlpha(1.0f);
    Ptr<Loading> self = this;
    Ptr<GameObject> cover = gameObject();
    Tweens::To<float>(
        this, [] { return 1.0f; },
        [self](float alpha) {
            if (self) self->SetAlpha(alpha);
        },
        0.0f, oPenAnimationtime)
        .SetEase(oPenAnimation)
        .SetUpdate(UpdateKind::Unscaled)
        .OnComplete([cover] {
            if (cover) Object::Destroy(cover.get());
        });
}

}  // namespace th
