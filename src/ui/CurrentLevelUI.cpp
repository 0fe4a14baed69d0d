/*
 * Shows the state of the level being played and passes its button presses on. The level pushes
 * step, progress and visibility through RefreshUI, while AddStar and SubStar edit the saved list
 * of starred pieces, have the count made again, store it and redraw the star images. The level,
 * its saver and the player data are fetched from the singletons on each call, and a missing one
 * makes that action do nothing or less. The shortage hint comes from a game event that is listened
 * to between Start and OnDestroy.
 */
#include "ui/CurrentLevelUI.h"

#include <algorithm>

#include "config/GlobalFunc.h"
#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "flow/MusicController.h"
#include "guide/GuideBind.h"
#include "level/boxes/OrganizeBox.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "level/play/LevelContext.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/CurveTraits.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "ui/FunitureDisplay.h"
#include "ui/PanelType.h"
#include "ui/StarEffect.h"
#include "ui/UIManager.h"
#include "ui/UIName.h"

namespace th {

TH_COMPONENT(CurrentLevelUI, ProgressImgSpreite, manager, scaleCurve, animationDuration, Progress, DisplayUI,
             ProgressShow, FinishButton, CleanBtn, goStars, Stars, B_BtnDebug, CoinNotEnough)
    .Base<LevelHud>()
    .Method("EndGame", &CurrentLevelUI::EndGame)
    .Method("ReturenLevel", &CurrentLevelUI::ReturenLevel)
    .Method("ShowHint", &CurrentLevelUI::ShowHint)
    .Method("CleanAll", &CurrentLevelUI::CleanAll);

namespace {

// The player's data, or null while there is no game manager.
DataManager* HudPlayerData() {
    GameManager* game = GameManager::Instance.get();
    return game ? game->DataManager.get() : nullptr;
}

}  // namespace

// Null when no level is running or when its HUD is of another kind, so callers have to test the
// result.
CurrentLevelUI* CurrentLevelUI::Current() {
    CurrentLevelManager* level = CurrentLevelManager::Instance.get();
    return level ? dynamic_cast<CurrentLevelUI*>(level->LevelUI.get()) : nullptr;
}

void CurrentLevelUI::Init() {
    UIManager::UseUICamera(GetComponent<Canvas>(), PanelType::Background);
    starEffect = PrefabRef{kStarEffectKey};
    UIManager::AddClickSounds(gameObject());
    SetStarShow();
}

void CurrentLevelUI::Start() {
    GameManager* game = GameManager::Instance.get();
    // In test mode the HUD neither listens for events nor changes the visibility of its buttons.
    if (game && game->test) return;
    GlobalFunc::A(GameEvent::CoinNotEnough, ActionGameEvent(this, &CurrentLevelUI::OnCoinNotEnough));
    // Remembers that the listener was added, since the early return above can skip it and
    // OnDestroy removes it only if it was.
    listening_ = true;
    // Both buttons start hidden, whatever the template says; the debug button comes back only in
    // DebugMode.
    if (B_BtnDebug) B_BtnDebug->gameObject()->SetActive(false);
    if (CleanBtn) CleanBtn->SetActive(false);
    if (game && game->DebugMode && B_BtnDebug) {
        B_BtnDebug->gameObject()->SetActive(true);
        B_BtnDebug->onClick.AddListener([] {
            if (UIManager::Instance) UIManager::Instance->ShowPanel(UIName::DebugUI, {}, nullptr).Forget();
        });
    }
}

void CurrentLevelUI::OnDestroy() {
    starEffect = PrefabRef{};
    if (listening_)
        GlobalFunc::D(GameEvent::CoinNotEnough, ActionGameEvent(this, &CurrentLevelUI::OnCoinNotEnough));
    listening_ = false;
}

void CurrentLevelUI::RefreshUI(const LevelUIData& levelUIData) {
    if (goStars) goStars->SetActive(levelUIData.BStarVis);
    SetPorgressImg(levelUIData.Step);
    if (Progress) Progress->SetFillAmount(levelUIData.Progress);
    if (!FinishButton) return;
    // The state before the change is kept because RefreshUI can run many times within a finished
    // step, and the tutorial is told only when the button goes from hidden to shown.
    const bool wasShown = FinishButton->activeSelf();
    FinishButton->SetActive(levelUIData.NextVis);
    if (levelUIData.NextVis && !wasShown) AnnounceFinishButton();
}

void CurrentLevelUI::AnnounceFinishButton() {
    // The tutorial goes on to the finish button once the step is complete, however the player
    // completed it (whichever surface the last piece went on): it hears the button's key.
    const GuideBind* bind = FinishButton->GetComponent<GuideBind>();
    // A button without a binding, or with an empty key, is not announced.
    if (bind && !bind->BindBtn.empty()) GlobalFunc::N(GameEvent::GuideUIShow, bind->BindBtn);
}

void CurrentLevelUI::SetPorgressImg(LevelStep levelStep) {
    // Entry 0 is not used here, so the list needs three pictures for both cases to work; with a
    // shorter list the old picture stays.
    size_t entry = levelStep == LevelStep::AddtoNewfurniture ? 1 : 2;
    if (ProgressShow && entry < ProgressImgSpreite.size()) ProgressShow->sprite = ProgressImgSpreite[entry];
}

// Shows the first images up to the stored count: a count of 2 shows images 0 and 1 and hides image
// 2. With no player data or a negative level id the images stay as they are.
void CurrentLevelUI::SetStarShow() {
    DataManager* data = HudPlayerData();
    if (!data || data->CurrentLevelId() < 0) return;
    const std::vector<int32_t>& counts = data->LevelStarCount();
    size_t level = static_cast<size_t>(data->CurrentLevelId());
    // A level beyond the end of the list counts as having no stars.
    int32_t count = level < counts.size() ? counts[level] : 0;
    for (size_t i = 0; i < Stars.size() && i < 3; ++i) {
        if (!Stars[i]) continue;
        bool shown = static_cast<int32_t>(i) < count;
        // Only images whose state differs are switched, so a repeated call does not touch the
        // others.
        if (Stars[i]->gameObject()->activeSelf() != shown) Stars[i]->gameObject()->SetActive(shown);
    }
}

bool CurrentLevelUI::Recount(int32_t& count) const {
    CurrentLevelManager* level = CurrentLevelManager::Instance.get();
    CurrentLevelSaver* saver = level ? level->Saver.get() : nullptr;
    // Only the first organize box is asked, so it has to exist; count is left untouched on false.
    if (!saver || saver->OrganizeBoxs.empty() || !saver->OrganizeBoxs.front()) return false;
    count = saver->OrganizeBoxs.front()->CheckStar(saver->Saver.StarCount);
    return true;
}

// Adds the piece to the starred list once, then stores the new count. An id that is already listed
// changes no data and only redraws the images.
void CurrentLevelUI::AddStar(int32_t id) {
    CurrentLevelManager* level = CurrentLevelManager::Instance.get();
    CurrentLevelSaver* saver = level ? level->Saver.get() : nullptr;
    if (!saver || saver->OrganizeBoxs.empty()) return;
    std::vector<int32_t>& starred = saver->Saver.StarCount;
    DataManager* data = HudPlayerData();
    if (std::find(starred.begin(), starred.end(), id) == starred.end()) {
        // The id must be in the list before Recount, which passes this same list to the box.
        starred.push_back(id);
        int32_t count = 0;
        if (Recount(count) && data && data->CurrentLevelId() >= 0) {
            std::vector<int32_t>& counts = data->LevelStarCount();
            size_t entry = static_cast<size_t>(data->CurrentLevelId());
            if (entry < counts.size()) {
                // The sound compares against the old stored count, so it has to come before the
                // assignment. Going from 1 to 2 plays it; a piece that leaves the count at 1 is
                // silent.
                if (counts[entry] < count && GameManager::Instance && GameManager::Instance->MusicController)
                    GameManager::Instance->MusicController->PlayAddStar();
                counts[entry] = count;
                data->SaveData();
            }
        }
    }
    SetStarShow();
}

// The reverse of AddStar, without a sound. An id that is not in the list leaves the data as it is.
void CurrentLevelUI::SubStar(int32_t id) {
    CurrentLevelManager* level = CurrentLevelManager::Instance.get();
    CurrentLevelSaver* saver = level ? level->Saver.get() : nullptr;
    if (saver && !saver->OrganizeBoxs.empty()) {
        std::vector<int32_t>& starred = saver->Saver.StarCount;
        auto found = std::find(starred.begin(), starred.end(), id);
        DataManager* data = HudPlayerData();
        int32_t count = 0;
        if (found != starred.end()) {
            // Removed before Recount, so the box no longer counts this piece.
            starred.erase(found);
            if (Recount(count) && data && data->CurrentLevelId() >= 0) {
                std::vector<int32_t>& counts = data->LevelStarCount();
                size_t entry = static_cast<size_t>(data->CurrentLevelId());
                if (entry < counts.size()) {
                    counts[entry] = count;
                    data->SaveData();
                }
            }
        }
    }
    SetStarShow();
}

// Makes a new marker for each judged placement and hands it the position and the verdict. Nothing
// is kept here to remove it later.
void CurrentLevelUI::ShowStarEffect(float xScale, float yScale, bool bCorrect) {
    UIManager* ui = UIManager::Instance.get();
    Transform* parent = ui && ui->UCamera() ? ui->UCamera()->transform() : nullptr;
    GameObject* made = starEffect.Instantiate();
    if (!made) return;
    // Hung under the UI camera when there is one; otherwise the marker stays where it was created.
    if (parent) made->transform()->SetParent(parent, true);
    UIManager::UseUICamera(made->GetComponent<Canvas>(), PanelType::Front);
    if (auto* effect = made->GetComponent<StarEffect>()) effect->SetPosition(xScale, yScale, bCorrect);
}

void CurrentLevelUI::EndGame() {
    MusicController::Click();
    CurrentLevelManager* level = CurrentLevelManager::Instance.get();
    // The level's context decides what comes next; this button only asks it to go on.
    if (level && level->_context) level->_context->Next();
}

void CurrentLevelUI::ReturenLevel() {
    if (UIManager::Instance) UIManager::Instance->ShowPanel(UIName::PauseUI, {}, nullptr).Forget();
}

void CurrentLevelUI::ShowHint() {
    DataManager* data = HudPlayerData();
    // Level 0 is passed on when there is no player data.
    const int32_t level = data ? data->CurrentLevelId() : 0;
    if (UIManager::Instance) UIManager::Instance->ShowPanel(UIName::MiniHintUI, level, nullptr).Forget();
}

void CurrentLevelUI::CleanAll() {
    if (CurrentLevelManager* level = CurrentLevelManager::Instance.get()) level->StoreAllFurniture();
}

// Unfolds the hint, then hides it after kHintTime. While it is showing, further events are
// ignored, so neither its text nor its time starts again.
void CurrentLevelUI::OnCoinNotEnough(const std::any& payload) {
    if (!CoinNotEnough || CoinNotEnough->gameObject()->activeSelf()) return;
    // The hint names the currency that was short when the template has a label for it.
    if (const auto* type = std::any_cast<MoneyType>(&payload)) {
        // The hint is still inactive at this point, hence the true, which lets the search include
        // inactive children.
        if (Text* label = CoinNotEnough->GetComponentInChildren<Text>(true))
            label->text = GlobalFunc::MoneyLessHint(*type);
    }
    Transform* hint = CoinNotEnough.get();
    // Flat in height only, so the tween opens the hint vertically. This is set before the hint is
    // activated, so it does not first appear at full size.
    hint->SetLocalScale({1.0f, 0.0f, 1.0f});
    DOScale(hint, Vector3(1.0f, 1.0f, 1.0f), 0.5f).SetEase(Ease::InBounce);
    hint->gameObject()->SetActive(true);
    // The call outlives this method and perhaps the HUD, so it holds its own pointer to the hint
    // and tests it before use.
    Ptr<Transform> shown = hint;
    Tweens::DelayedCall(
        kHintTime,
        [shown] {
            if (shown) shown->gameObject()->SetActive(false);
        },
        true);
}

}  // namespace th
