/*
 * Runs the card that stands between choosing a level and loading it, and the hint for a purchase
 * that comes up short. OpenGuestUI remembers the level id, copies the record's rewards into the
 * player data, fills the texts and hands over to ShowGuestUI, which fades in the background and
 * grows one of three cards. animatransform remembers what was grown, so that closing or starting
 * acts on the same object. Both start buttons end in StartLevel, which loads the remembered id.
 * The hint is separate: it is driven by a game event that Start subscribes to and OnDestroy gives
 * up.
 */
#include "map/BigMapUI.h"

#include <algorithm>
#include <string>

#include "ads/AdsContr.h"
#include "config/GlobalFunc.h"
#include "config/LevelData.h"
#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/MusicController.h"
#include "map/MapManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/CurveTraits.h"
#include "platform/time/Time.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/PanelType.h"
#include "ui/UIManager.h"
#include "ui/UIName.h"

namespace th {

TH_COMPONENT(BigMapUI, CoinNotEnough, panelAnimation, panelAnimationtime, guestAnimation, guestAnimationtime,
             closeAnimation, closeAnimationtime, MapManager, GusetUI, MinisUI, NormalUI, VIPUI, guestName,
             awadCountTexts, titleTexts, commonTexts)
    .Method("OnstartClick", [](BigMapUI& ui) { ui.OnstartClick(); })
    .Method("AdClick", [](BigMapUI& ui) { ui.AdClick(); })
    .Method("OnCloseGuestClick", [](BigMapUI& ui) { ui.OnCloseGuestClick(); })
    .Method("HomeClick", [](BigMapUI& ui) { ui.HomeClick(); })
    .Method("PlayClick", [](BigMapUI& ui) { ui.PlayClick(); })
    .Method("BookClick", [](BigMapUI& ui) { ui.BookClick(); });

namespace {

// Null when there is no game or no player data; callers then skip the work that needs it.
DataManager* CardPlayerData() {
    GameManager* game = GameManager::Instance.get();
    return game ? game->DataManager.get() : nullptr;
}

// The scene's curve, or the tweening library's default ease when the scene gives none.
Tween Eased(Tween tween, const AnimationCurve& curve) {
    if (!curve.keys().empty()) tween.SetEase(curve);
    return tween;
}

void SetTexts(const std::vector<Ptr<Text>>& texts, const std::string& value) {
    for (const Ptr<Text>& text : texts)
        if (text) text->text = value;
}

}  // namespace

void BigMapUI::Start() {
    if (CoinNotEnough) {
        Canvas* hintCanvas = CoinNotEnough->gameObject()->GetComponentInParent<Canvas>(true);
        // The hint may sit in a nested canvas, so the camera is set on the outermost one.
        if (hintCanvas) hintCanvas = hintCanvas->rootCanvas();
        UIManager::UseUICamera(hintCanvas, PanelType::Front);
    }
    GameManager* game = GameManager::Instance.get();
    // listening_ records that the subscription was really made, so a repeated Start adds no second
    // one and OnDestroy removes only what exists.
    if (game && game->GameEventManager && !listening_) {
        listening_ = true;
        GlobalFunc::A(GameEvent::CoinNotEnough, ActionGameEvent(this, &BigMapUI::OnCoinNotEnough));
    }
}

void BigMapUI::OnDestroy() {
    if (!listening_) return;
    listening_ = false;
    GameManager* game = GameManager::Instance.get();
    // The event manager may be gone before the map during shutdown, so it is tested again here.
    // The action is built from the same object and method as in Start.
    if (game && game->GameEventManager)
        GlobalFunc::D(GameEvent::CoinNotEnough, ActionGameEvent(this, &BigMapUI::OnCoinNotEnough));
}

void BigMapUI::OnCoinNotEnough(const std::any& payload) {
    // Tested before the label is written, so a hint already on screen keeps its text.
    if (!CoinNotEnough || CoinNotEnough->gameObject()->activeSelf()) return;
    // The pointer form of any_cast gives null for a payload of another type instead of throwing.
    // The hint then appears with the text it already had.
    if (const auto* type = std::any_cast<MoneyType>(&payload)) {
        if (Text* label = CoinNotEnough->GetComponentInChildren<Text>(true))
            label->text = GlobalFunc::MoneyLessHint(*type);
    }
    ShowCoinNotEnough();
}

// alphaValue is stored even without a background image, because the fade tweens read their
// starting value from it.
void BigMapUI::SetBackgroundAlpha(float alpha) {
    alphaValue = alpha;
    if (!GusetUI) return;
    Color c = GusetUI->color;
    c.a = alpha;
    GusetUI->color = c;
}

void BigMapUI::OpenGuestUI(int32_t levelID) {
    _guestLevelID = levelID;
    const LevelData* record = LevelManager::Instance().levelData().getDataByLevel(levelID);
    if (!record) {
        Debug::LogWarning("Map: no level " + std::to_string(levelID) + " for the level card");
        return;
    }
    // The reward counts and the unfinished flag are written when the card opens, not when the
    // level starts.
    if (DataManager* data = CardPlayerData()) {
        data->SetCurrentLevelRewardCount(record->RWDCount);
        data->SetCurrentLevelADRewardCount(record->AdvRWDCount);
        data->SetHasFinishLevel(false);
    }
    SetTexts(awadCountTexts, std::to_string(record->RWDCount));
    SetTexts(titleTexts, record->Title);
    SetTexts(commonTexts, record->CommonText);
    SetTexts(guestName, record->GuestName);
    ShowGuestUI(record->levelType);
}

// Fades the background from 0 to 0.85 and scales the card from 0 to 0.84, each with its own curve
// and duration. Levels of type 1, 2 and 3 use MinisUI, NormalUI and VIPUI. For another type, or a
// missing card, animatransform stays on this component's own transform and the scaling applies to
// that.
void BigMapUI::ShowGuestUI(int32_t levelType) {
    if (GusetUI) {
        SetBackgroundAlpha(0.0f);
        // The tween's callbacks run on later frames, so they hold a Ptr and test it rather than
        // using this directly.
        Ptr<BigMapUI> self(this);
        Tween fade = Tweens::To<float>(
            this, [self] { return self ? self->alphaValue : 0.0f; },
            [self](float a) {
                if (self) self->SetBackgroundAlpha(a);
            },
            0.85f, panelAnimationtime);
        Eased(fade, panelAnimation);
        GusetUI->gameObject()->SetActive(true);
    }
    animatransform = Ptr<Transform>(transform());
    GameObject* cards[] = {MinisUI.get(), NormalUI.get(), VIPUI.get()};
    if (levelType >= 1 && levelType <= 3) {
        // Types count from 1 and the array from 0, so type 2 picks index 1, NormalUI.
        GameObject* chosen = cards[levelType - 1];
        for (GameObject* card : cards)
            if (card && card != chosen) card->SetActive(false);
        if (chosen) {
            // The scale is zeroed before activation, so the card never shows at the size left by
            // an earlier opening.
            chosen->transform()->SetLocalScale(Vector3::zero());
            chosen->SetActive(true);
            animatransform = Ptr<Transform>(chosen->transform());
        }
    }
    Eased(DOScale(animatransform.get(), 0.84f, guestAnimationtime), guestAnimation);
}

// Loads the id last given to OpenGuestUI, then switches off the background, the map, the card and
// this overlay. The load is not awaited, so hiding does not wait for it to finish.
void BigMapUI::StartLevel() {
    LevelManager::Instance().LoadLevel(_guestLevelID).Forget();
    if (GusetUI) GusetUI->gameObject()->SetActive(false);
    if (MapManager) MapManager->gameObject()->SetActive(false);
    if (animatransform) animatransform->gameObject()->SetActive(false);
    gameObject()->SetActive(false);
    MusicController::Click();
}

void BigMapUI::OnstartClick() {
    StartLevel();
}

void BigMapUI::AdClick() {
    AdsContr* ads = AdsContr::INSTANCE.get();
    if (!ads) return;
    Ptr<BigMapUI> self(this);
    // The level starts only from this callback. The time scale is put back to 1 first, even if the
    // overlay has gone in the meantime.
    ads->ShowRewardedAd(AdsContr::RewardType::Upgrade, [self] {
        Time::SetTimeScale(1.0f);
        if (self) self->StartLevel();
    });
}

// Shrinks the card and fades the background over the same closeAnimationtime. The objects are
// switched off only when the shrinking completes, since doing it at once would hide the animation.
void BigMapUI::OnCloseGuestClick() {
    Ptr<BigMapUI> self(this);
    if (animatransform) {
        // Kept apart from the member, which ShowGuestUI may point at another card before the tween
        // completes.
        Ptr<Transform> card = animatransform;
        Eased(DOScale(animatransform.get(), 0.0f, closeAnimationtime), closeAnimation)
            .OnComplete([self, card] {
                if (self && self->GusetUI) self->GusetUI->gameObject()->SetActive(false);
                if (card) card->gameObject()->SetActive(false);
            });
    }
    // The fade out starts from the full 0.85 even if the opening fade had not reached it.
    SetBackgroundAlpha(0.85f);
    Tweens::To<float>(
        this, [self] { return self ? self->alphaValue : 0.0f; },
        [self](float a) {
            if (self) self->SetBackgroundAlpha(a);
        },
        0.0f, closeAnimationtime);
    MusicController::Click();
}

void BigMapUI::HomeClick() {
    MusicController::Click();
    LevelManager::Instance().OpenHome().Forget();
}

// Opens the card for the first unfinished level in table order, whatever the level numbers are.
// With records 1, 2, 3 and levels 1 and 3 finished, it opens 2. When all are finished, only the
// click sounds.
void BigMapUI::PlayClick() {
    MusicController::Click();
    DataManager* data = CardPlayerData();
    if (!data) return;
    const auto& finished = data->FinishLevels();
    for (const LevelData& record : LevelManager::Instance().levelData().cfgData) {
        if (std::find(finished.begin(), finished.end(), record.Level) == finished.end()) {
            OpenGuestUI(record.Level);
            return;
        }
    }
}

void BigMapUI::BookClick() {
    MusicController::Click();
    Debug::Log("BookClick");
    // The map's controller stays off while the album is up;
    // AccomplishmentUI::CloseAccomplishmentUI switches it on again.
    if (MapManager) MapManager->gameObject()->SetActive(false);
    if (UIManager::Instance) UIManager::Instance->ShowPanel(UIName::AccomplishmentUI, {}, nullptr).Forget();
}

void BigMapUI::backToMap() {
    gameObject()->SetActive(true);
}

void BigMapUI::ShowCoinNotEnough() {
    // A visible hint is left alone, so repeated calls do not restart its growth or add another
    // timer.
    if (!CoinNotEnough || CoinNotEnough->gameObject()->activeSelf()) return;
    // Only the height starts at zero, so the hint unfolds vertically at full width.
    CoinNotEnough->SetLocalScale({1, 0, 1});
    DOScale(CoinNotEnough.get(), Vector3::one(), 0.5f).SetEase(Ease::InBounce);
    CoinNotEnough->gameObject()->SetActive(true);
    // The delayed call holds the hint itself and does not depend on this component still being
    // there.
    Ptr<Transform> hint = CoinNotEnough;
    Tweens::DelayedCall(
        4.0f,
        [hint] {
            if (hint) hint->gameObject()->SetActive(false);
        },
        true);
}

}  // namespace th
