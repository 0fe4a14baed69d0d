/*
 * Turns home events into changes on the home panel and passes its buttons on to the managers. Show
 * wires the buttons and registers four event handlers; ClearEvent, reached from Hide and
 * OnDestroy, takes them off. A newly furnished spot sets fillValue and starts the back bar while a
 * sparkle flies to the zone number; its landing fills the front bar, and then HomeManager
 * refreshes the zone. The fills share fillValue, so a target that rises midway is picked up.
 */
#include "ui/HomUI.h"

#include <string>

#include "config/GlobalFunc.h"
#include "data/MoneyType.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/MusicController.h"
#include "home/HomeManager.h"
#include "home/HomeUpgrade.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "ui/UIManager.h"
#include "ui/UIName.h"

namespace th {

TH_COMPONENT(HomUI, ShowStar, animationDuration, Brush, LevelTxt, Progress, ProgressBk, FunitureDisplay,
             CoinNotEnough, ParticleUpd, PlayBtn, SettingBtn)
    .Base<BasePanel>()
    .Method("ClickBresh", &HomUI::ClickBresh)
    .Method("ClickPlay", &HomUI::ClickPlay)
    .Method("SettingClick", &HomUI::SettingClick);

namespace {

Tween FillTween(Image* image, float end, float seconds) {
    return Tweens::To(
               image, [image] { return image->fillAmount(); }, [image](float v) { image->SetFillAmount(v); },
               end, seconds)
        // One flash lands on the target.
        .SetEase(Ease::Flash, 1);
}

}  // namespace

void HomUI::WireButtons() {
    // Show can run many times on one panel; without this guard a second round of listeners would
    // run the action twice for one tap.
    if (wired_) return;
    wired_ = true;
    if (Brush) Brush->onClick.AddListener([this] { ClickBresh(); });
    if (PlayBtn) PlayBtn->onClick.AddListener([this] { ClickPlay(); });
    if (SettingBtn) SettingBtn->onClick.AddListener([this] { SettingClick(); });
}

void HomUI::Show(std::any obj, std::function<void()> showCB) {
    BasePanel::Show(std::move(obj), showCB);
    WireButtons();
    // The search includes inactive children, since the hint may be switched off when the panel
    // opens.
    _textMoney = CoinNotEnough ? CoinNotEnough->gameObject()->GetComponentInChildren<Text>(true) : nullptr;
    // The flag pairs registering with removing: a second Show without a Hide adds nothing, and
    // OnDestroy after Hide removes nothing twice.
    if (!listening_) {
        listening_ = true;
        GlobalFunc::A(GameEvent::HomeUIRefresh, ActionGameEvent(this, &HomUI::HomeUIRefresh));
        GlobalFunc::A(GameEvent::HomeUIFunitureClick, ActionGameEvent(this, &HomUI::HomeUIFunitureClick));
        GlobalFunc::A(GameEvent::CoinNotEnough, ActionGameEvent(this, &HomUI::coinNotEnough));
        GlobalFunc::A(GameEvent::HomeUINewFunitureSet, ActionGameEvent(this, &HomUI::HomeUINewFunitureSet));
    }
    if (showCB) showCB();
}

Task<void> HomUI::Hide() {
    // Goes first, so home events raised while the panel is fading no longer reach it.
    ClearEvent();
    BasePanel::Hide().Forget();
    co_return;
}

void HomUI::ClearEvent() {
    if (!listening_) return;
    listening_ = false;
    GlobalFunc::D(GameEvent::HomeUIRefresh, ActionGameEvent(this, &HomUI::HomeUIRefresh));
    GlobalFunc::D(GameEvent::HomeUIFunitureClick, ActionGameEvent(this, &HomUI::HomeUIFunitureClick));
    GlobalFunc::D(GameEvent::CoinNotEnough, ActionGameEvent(this, &HomUI::coinNotEnough));
    GlobalFunc::D(GameEvent::HomeUINewFunitureSet, ActionGameEvent(this, &HomUI::HomeUINewFunitureSet));
}

void HomUI::OnDestroy() {
    ClearEvent();
}

void HomUI::HomeUIRefresh(const std::any& obj) {
    // The pointer form of any_cast gives null for another payload type instead of throwing, so a
    // foreign payload is ignored. Both bars jump to the value without a tween.
    const UIData* data = std::any_cast<UIData>(&obj);
    if (!data) return;
    if (Progress) Progress->SetFillAmount(data->ZoneProgress);
    if (ProgressBk) ProgressBk->SetFillAmount(data->ZoneProgress);
    if (LevelTxt) LevelTxt->text = std::to_string(data->Zone);
}

void HomUI::HomeUIFunitureClick(const std::any& obj) {
    if (HomeUpgrade* const* spot = std::any_cast<HomeUpgrade*>(&obj)) OpenDisplay(*spot);
}

void HomUI::OpenDisplay(HomeUpgrade* Hu) {
    if (Hu && FunitureDisplay) FunitureDisplay->Display(Hu);
}

// Without an image there is nothing to animate, but cbEnd still runs, so whatever waits on the
// fill goes on. If the panel is gone when the tween ends, cbEnd is not called.
void HomUI::FillProgress(float fValue, Image* imgPro, std::function<void()> cbEnd) {
    if (!imgPro) {
        if (cbEnd) cbEnd();
        return;
    }
    Ptr<HomUI> self(this);
    Ptr<Image> image(imgPro);
    FillTween(imgPro, fValue, animationDuration).OnComplete([self, image, fValue, cbEnd] {
        if (!self) return;
        // With a fill to 0.4 running, a new target of 0.6 changes fillValue; at the end 0.4 < 0.6
        // starts another fill to 0.6, and cbEnd waits for that one. An equal or lower target is
        // not chased.
        if (fValue < self->fillValue) {
            self->FillProgress(self->fillValue, image.get(), cbEnd);
        } else if (cbEnd) {
            cbEnd();
        }
    });
}

void HomUI::HomeUINewFunitureSet(const std::any& aData) {
    const AddPro* data = std::any_cast<AddPro>(&aData);
    if (!data) return;
    // Kept in the member, not just passed on, because fills already under way compare against it
    // when they end.
    fillValue = data->Progress;
    FillProgress(fillValue, ProgressBk.get(), nullptr);
    Camera* homeCamera = HomeManager::Instance ? HomeManager::Instance->MainCamera.get() : nullptr;
    Camera* uiCamera = UIManager::Instance ? UIManager::Instance->UIcamera.get() : nullptr;
    if (!ParticleUpd || !LevelTxt || !data->go || !homeCamera || !uiCamera) {
        // Nothing to fly: the bar catches up at once, so the zone still moves on.
        OnSparkleLanded();
        return;
    }
    // Two cameras are involved: the home camera turns the spot's position into a screen point, the
    // depth becomes the distance of the panel's plane, and the UI camera turns that into the world
    // point where the sparkle starts.
    Vector3 screen = homeCamera->WorldToScreenPoint(data->go->transform()->position());
    screen.z = Canvas ? Canvas->planeDistance : screen.z;
    Vector3 start = uiCamera->ScreenToWorldPoint(screen);
    Ptr<HomUI> self(this);
    GlobalFunc::FlyParticleTo(ParticleUpd.get(), start, LevelTxt->transform()->position(), [self] {
        if (self) self->OnSparkleLanded();
    });
}

void HomUI::OnSparkleLanded() {
    if (!Progress) {
        if (HomeManager::Instance) HomeManager::Instance->RefreshCurZone();
        return;
    }
    Ptr<HomUI> self(this);
    FillTween(Progress.get(), fillValue, animationDuration).OnComplete([self] {
        if (!self) return;
        // Reads fillValue again, so a target that changed during the first fill is still reached
        // before the zone refresh.
        self->FillProgress(self->fillValue, self->Progress.get(), [] {
            if (HomeManager::Instance) HomeManager::Instance->RefreshCurZone();
        });
    });
}

void HomUI::coinNotEnough(const std::any& obj) {
    const MoneyType* type = std::any_cast<MoneyType>(&obj);
    if (!type || !CoinNotEnough) return;
    GameObject* hint = CoinNotEnough->gameObject();
    // A hint already up swallows further calls, so its text stays and no second hide timer is
    // started.
    if (hint->activeSelf()) return;
    // Starts flat, with height zero and full width, so the tween unfolds the hint vertically.
    CoinNotEnough->SetLocalScale(Vector3(1, 0, 1));
    DOScale(CoinNotEnough.get(), Vector3::one(), 0.5f).SetEase(Ease::InBounce);
    hint->SetActive(true);
    if (_textMoney) _textMoney->text = GlobalFunc::MoneyLessHint(*type);
    // Short of stars for a spot: the hint box says where stars come from.
    if (*type == MoneyType::Star && UIManager::Instance)
        UIManager::Instance->ShowPanel(UIName::HomeHintUI, {}, nullptr).Forget();
    // The 4 s count from the moment of showing and include the 0.5 s unfolding. Once the hint is
    // off, the next shortage can raise it again.
    Ptr<GameObject> shown(hint);
    Tweens::DelayedCall(
        4.0f,
        [shown] {
            if (shown) shown->SetActive(false);
        },
        true);
}

void HomUI::ClickBresh() {
    if (HomeManager::Instance) HomeManager::Instance->SwitchFurnitureBtnVis();
}

void HomUI::ClickPlay() {
    LevelManager::Instance().CloseHome();
    LevelManager::Instance().ReturenToMap().Forget();
}

void HomUI::SettingClick() {
    GameManager* game = GameManager::Instance.get();
    // The click sound is optional: without a music controller the pause panel still opens.
    if (game && game->MusicController) game->MusicController->PlayClickButon();
    if (UIManager::Instance) UIManager::Instance->ShowPanel(UIName::PauseUI, {}, nullptr).Forget();
}

}  // namespace th
