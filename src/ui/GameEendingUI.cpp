/*
 * Runs a level's ending from the photograph to the trip back. OnEnable takes the picture, works
 * out whether the normal reward is still owed and starts the entrance tweens; either button then
 * goes through endingAnimation, the payment and LeaveLevel, in that order. Tweens and the
 * advertisement callback run later, so they fetch the player data anew and test their Ptr to the
 * screen's objects before use. The entrance undoes what the exit moved or shrank, which lets the
 * same screen be shown again.
 */
#include "ui/GameEendingUI.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

#include "config/GlobalFunc.h"
#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/MusicController.h"
#include "fx/SpriteRenderEffect.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "platform/core/GameObject.h"
#include "platform/log/Debug.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/RenderDevice.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/CurveTraits.h"
#include "platform/storage/File.h"
#include "platform/storage/Storage.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "ui/MainPanel.h"
#include "ui/RewardedAds.h"

namespace th {

TH_COMPONENT(GameEendingUI, adButton, nothankBtn, RewarCount, AdRewarCount, DisplayUI, Stars, StarsBackGround,
             B_effectEnd, backGround, YouWinTrans, StarsTransform, PhotoGraph, RewardTransForm, JemTransform,
             WatchADBtn, NoThanks, BackGroundBegingTime, BackGroundBegingAnimationCurve,
             YouWinBegingAnimationTime, YouWinBegingAnimationCurve, StarsBegingAnimationTime,
             StarsBegingAnimationCurve, PhotoGraphBegingAnimationTime, PhotoGraphBegingAnimationCurve,
             RewardTransformBegingAnimationTime, RewardTransformBegingAnimationCurve,
             WatchADTransformBegingAnimationTime, WatchADTransformBegingAnimationCurve,
             NothanksTransformBegingAnimationTime, NothanksTransformBegingAnimationCurve,
             YouWinEndingAnimationTime, YouWinEndingAnimationCurve, PhotoGraphEndingAnimationTime,
             PhotoGraphEndingAnimationCurve, RewardTransformEndingAnimationTime,
             RewardTransformEndingAnimationCurve, WatchADTransformEndingAnimationTime,
             WatchADTransformEndingAnimationCurve, NothanksTransformEndingAnimationTime,
             NothanksTransformEndingAnimationCurve, StarFlyTime, StarFlyAnimationCurve, scatterRadius,
             scatterDuration, flyDuration, Card)
    .Base<BasePanel>()
    .Method("WatchAd", &GameEendingUI::WatchAd)
    .Method("Nothanks", &GameEendingUI::Nothanks);

namespace {

// Null while there is no game manager or it has no player data, so each caller tests the result
// and the screen can still be shown without them.
DataManager* EndingPlayerData() {
    GameManager* game = GameManager::Instance.get();
    return game ? game->DataManager.get() : nullptr;
}

void EntranceScale(Transform* t, float time, const AnimationCurve& curve) {
    if (!t) return;
    // The scale is zeroed at once, not left to the tween, so the part cannot appear at full size
    // before the first step.
    t->SetLocalScale(Vector3::zero());
    DOScale(t, Vector3::one(), time).SetEase(curve);
}

// Sets no starting scale: the part shrinks from the size it has when the player leaves.
void ExitScale(Transform* t, float time, const AnimationCurve& curve) {
    if (t) DOScale(t, Vector3::zero(), time).SetEase(curve);
}

// A direction on the unit circle, picked evenly.
Vector2 ScatterDirection() {
    // The seed is fixed, so each run of the game draws the same sequence; being static, the
    // generator carries on from one coin to the next instead of repeating one direction.
    static std::mt19937 random(20260101u);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    Vector2 p;
    // Points of the square outside the circle are drawn again, as its corners would otherwise make
    // diagonal directions more frequent. (0.9, 0.9) has a squared length of 1.62 and is rejected;
    // (0.3, 0.4) is kept and normalized to (0.6, 0.8).
    do {
        p = {unit(random), unit(random)};
    } while (p.sqrMagnitude() > 1.0f);
    // A point almost at the centre has no usable direction; it gives zero, and that coin stays in
    // place during the scatter.
    return p.magnitude() <= 0.00001f ? Vector2(0.0f, 0.0f) : p.normalized();
}

}  // namespace

void GameEendingUI::Awake() {
    BasePanel::Awake();
    jemFlyTransforms.clear();
    if (!JemTransform) return;
    // The container is skipped in case the search returns it with its children: moving it would
    // carry all the coins along.
    for (RectTransform* coin : JemTransform->GetComponentsInChildren<RectTransform>(false))
        if (coin != JemTransform.get()) jemFlyTransforms.push_back(coin);
}

void GameEendingUI::OnEnable() {
    TakePhotograph();
    DataManager* data = EndingPlayerData();
    if (data) {
        // The level counts as finished when the player leaves this screen, with its reward: a game
        // stopped meanwhile shows the ending again at the next start, and the reward is still owed.
        const std::vector<int32_t>& finished = data->FinishLevels();
        // Kept in a field because Nothanks and InitShow need the answer later. A level already in
        // the finished list, as on a replay, owes no normal reward.
        hasReward = std::find(finished.begin(), finished.end(), data->CurrentLevelId()) == finished.end();
        if (RewarCount) RewarCount->text = std::to_string(data->CurrentLevelRewardCount());
        if (AdRewarCount) AdRewarCount->text = std::to_string(data->CurrentLevelADRewardCount());
    }
    if (GameManager::Instance && GameManager::Instance->MusicController)
        GameManager::Instance->MusicController->PlayWin();
    // The last exit left the coins at the diamond counter, so they go back to the middle of their
    // container before they are needed again.
    for (const Ptr<RectTransform>& coin : jemFlyTransforms)
        if (coin) coin->SetLocalPosition(Vector3::zero());
    beginEndingUIAnimation();
}

void GameEendingUI::TakePhotograph() {
    CurrentLevelManager* level = CurrentLevelManager::Instance.get();
    if (!level) return;  // the screen shown outside a room (tests, the debug box) has nothing to take
    DataManager* data = EndingPlayerData();
    const std::string which = "level " + std::to_string(data ? data->CurrentLevelId() : 0);
    Camera* camera = level->EndingCamera.get();
    if (!camera || !camera->targetTexture) {
        Debug::LogWarning("Ending: no photograph of " + which +
                          ": its room has no ending camera with a target texture");
        return;
    }
    // A device may exist and still draw nothing, so both cases end here, before a blank picture
    // could be taken for the room. The log line names the renderer when there is one.
    RenderDevice* device = Graphics::device();
    if (!device || !device->drawsScene()) {
        Debug::Log("Ending: no photograph of " + which + ": nothing draws pictures here (" +
                   (device ? device->name() + " renderer" : std::string("no renderer")) + ", no GL context)");
        return;
    }
    // The order matters: the camera draws into its target, the picture is copied out, and only
    // then are the camera switched off and the target released.
    camera->Render();
    std::shared_ptr<Sprite> photo = RenderTextureToSprite(*camera->targetTexture);
    // The photograph is in its sprite now: the camera would go on drawing the room every frame
    // into a multisampled target (megabytes) that nobody shows.
    camera->SetEnabled(false);
    camera->targetTexture->Release();
    // After a failed read the image keeps the sprite it had.
    if (photo && DisplayUI) DisplayUI->sprite = photo;
}

void GameEendingUI::Show(std::any obj, std::function<void()> showCB) {
    BasePanel::Show(std::move(obj), std::move(showCB));
    InitShow();
    if (B_effectEnd) B_effectEnd->RestartAnimation();
}

void GameEendingUI::InitShow() {
    // The level is not in the finished list yet while this caption is made, so an owed reward
    // stands for it. With maxLevel 2 and current level 3, `reached` is 3 and the caption says
    // city; with current level 2 it is 2 and says home.
    DataManager* data = EndingPlayerData();
    // Where the game goes next counts this level as finished.
    const int32_t reached = data ? std::max(data->maxLevel(), hasReward ? data->CurrentLevelId() : 0) : 0;
    std::string place = reached >= 3 ? "city" : "home";
    if (!nothankBtn) return;
    if (Text* caption = nothankBtn->GetComponent<Text>())
        caption->text = GlobalFunc::Format(GlobalFunc::TXT_END_HINT, place);
}

// The name depends on the id alone, so a new photograph of a level replaces its old one: id 7
// gives "/Level7.png" under the data folder.
std::string GameEendingUI::PhotoPath(int32_t id) {
    return Storage::persistentDataPath() + "/Level" + std::to_string(id) + ".png";
}

std::shared_ptr<Sprite> GameEendingUI::RenderTextureToSprite(const RenderTexture& rt) {
    const int w = rt.width();
    const int h = rt.height();
    auto texture = std::make_shared<Texture2D>(w, h);
    // The pixels are read from a temporary copy without a depth buffer, so the camera's own
    // target, which may be multisampled, is never read directly.
    std::shared_ptr<RenderTexture> copy = RenderTexture::GetTemporary(w, h, 0);
    Graphics::Blit(&rt, copy.get());
    RenderTexture* previous = RenderTexture::active();
    // ReadPixels takes its pixels from the active render texture, so the copy is made active
    // first. The previous one is put back before the copy is released, on the failure path too.
    RenderTexture::SetActive(copy.get());
    const bool read = texture->ReadPixels({0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)}, 0, 0);
    texture->Apply();
    // Without player data the picture is filed under id 0.
    DataManager* data = EndingPlayerData();
    const int32_t id = data ? data->CurrentLevelId() : 0;
    // A picture that could not be read would replace the last good photograph with an empty one.
    if (read) SaveTextureToDisk(*texture, id, true);
    RenderTexture::SetActive(previous);
    RenderTexture::ReleaseTemporary(copy);
    if (!read) {
        Debug::LogWarning("Ending: the photograph of level " + std::to_string(id) +
                          " could not be read back");
        return nullptr;
    }
    // The sprite covers the whole texture, with its pivot in the middle.
    return Sprite::Create(texture, {0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.5f});
}

bool GameEendingUI::SaveTextureToDisk(const Texture2D& texture, int32_t id, bool asPNG) {
    std::vector<uint8_t> bytes =
        asPNG ? ImageConversion::EncodeToPNG(texture) : ImageConversion::EncodeToJPG(texture);
    return File::WriteAllBytes(PhotoPath(id), bytes);
}

// Colour and alpha move together: 0 makes the backdrop fully transparent, 1 shows it in full.
void GameEendingUI::SetBackdrop(float v) {
    if (backGround) backGround->color = {v, v, v, v};
}

void GameEendingUI::beginEndingUIAnimation() {
    SetBackdrop(0.0f);
    if (Card) Card->SetLocalScale(Vector3::one());  // shrunk away when the screen was last left
    if (backGround) {
        Ptr<GameEendingUI> self = this;
        // The start value is a constant 0, not the image's present colour, so the fade runs its
        // full range each time. The setter tests `self` because the tween can outlast the screen.
        Tweens::To<float>(
            backGround.get(), [] { return 0.0f; },
            [self](float v) {
                if (self) self->SetBackdrop(v);
            },
            1.0f, BackGroundBegingTime)
            .SetEase(BackGroundBegingAnimationCurve);
    }
    if (YouWinTrans) {
        // The banner starts twice as wide and with no height, then unfolds to normal size.
        // endingAnimation folds it back to the same shape.
        YouWinTrans->SetLocalScale({2.0f, 0.0f, 1.0f});
        DOScale(YouWinTrans.get(), Vector3::one(), YouWinBegingAnimationTime)
            .SetEase(YouWinBegingAnimationCurve);
    }
    // endingAnimation leaves the stars at the counter, shrunk, with their backgrounds off. All of
    // that is undone here, and every star is hidden before the earned ones are shown.
    for (size_t i = 0; i < Stars.size(); ++i) {
        if (!Stars[i]) continue;
        Stars[i]->transform()->SetLocalPosition(Vector3::zero());
        Stars[i]->transform()->SetLocalScale(Vector3::one());
        Stars[i]->gameObject()->SetActive(false);
        if (i < StarsBackGround.size() && StarsBackGround[i]) StarsBackGround[i]->SetEnabled(true);
    }
    DataManager* data = EndingPlayerData();
    int32_t earned = 0;
    // The id is checked against the list before it is used as an index; a level outside it shows
    // no stars.
    if (data && data->CurrentLevelId() >= 0 &&
        static_cast<size_t>(data->CurrentLevelId()) < data->LevelStarCount().size())
        earned = data->LevelStarCount()[static_cast<size_t>(data->CurrentLevelId())];
    // Stars light up from the first: with 2 earned out of 3, stars 0 and 1 are active and star 2
    // leaves just its background. endingAnimation later reads this active state to tell which
    // stars fly.
    for (size_t i = 0; i < Stars.size() && static_cast<int32_t>(i) < earned; ++i)
        if (Stars[i]) Stars[i]->gameObject()->SetActive(true);
    EntranceScale(StarsTransform.get(), StarsBegingAnimationTime, StarsBegingAnimationCurve);
    EntranceScale(PhotoGraph.get(), PhotoGraphBegingAnimationTime, PhotoGraphBegingAnimationCurve);
    EntranceScale(RewardTransForm.get(), RewardTransformBegingAnimationTime,
                  RewardTransformBegingAnimationCurve);
    EntranceScale(WatchADBtn.get(), WatchADTransformBegingAnimationTime,
                  WatchADTransformBegingAnimationCurve);
    EntranceScale(NoThanks.get(), NothanksTransformBegingAnimationTime,
                  NothanksTransformBegingAnimationCurve);
}

// Everything happens inside the reward callback: until it runs, the screen stays as it is and
// Nothanks can still be used. The larger reward is paid instead of the normal one, not on top of
// it.
void GameEendingUI::WatchAd() {
    if (!RewardedAds::ControllerExists()) return;
    Ptr<GameEendingUI> self = this;
    RewardedAds::Show(RewardedAds::kDoubleMoney, [self] {
        if (!self) return;
        self->endingAnimation();
        MusicController::Click();
        if (DataManager* data = EndingPlayerData())
            data->SetJemCount(data->JemCount() + data->CurrentLevelADRewardCount());
        self->LeaveLevel();
    });
}

void GameEendingUI::Nothanks() {
    endingAnimation();
    MusicController::Click();
    DataManager* data = EndingPlayerData();
    // The normal reward is paid only when OnEnable found the level unfinished, so replaying a
    // level does not pay it again.
    if (data && hasReward) data->SetJemCount(data->JemCount() + data->CurrentLevelRewardCount());
    LeaveLevel();
}

// Both buttons add their diamonds before this call, so the player data is saved after the payment.
// The trip to the map starts last, once the player's and the room's records are written.
void GameEendingUI::LeaveLevel() {
    if (DataManager* data = EndingPlayerData()) {
        std::vector<int32_t>& finished = data->FinishLevels();
        // An id is added once only; on a replay the list stays as it is and this save is skipped.
        if (std::find(finished.begin(), finished.end(), data->CurrentLevelId()) == finished.end()) {
            finished.push_back(data->CurrentLevelId());
            data->SaveData();
        }
        data->SetHasFinishLevel(true);
    }
    CurrentLevelManager* level = CurrentLevelManager::Instance.get();
    if (level && level->Saver) {
        level->Saver->Saver.FinishLevel = true;
        // Written now, not only when the room unloads: a game stopped on the way out does not show this
        // ending again on the room's next visit.
        level->Saver->SaveData();
    }
    // The task is not awaited: the button's handler returns at once while the map loads and the
    // exit tweens run.
    LevelManager::Instance().ReturenToMap().Forget();
}

void GameEendingUI::endingAnimation() {
    MainPanel* main = MainPanel::Instance.get();
    for (size_t i = 0; i < Stars.size(); ++i) {
        if (i < StarsBackGround.size() && StarsBackGround[i]) StarsBackGround[i]->SetEnabled(false);
        Image* star = Stars[i].get();
        // Only active stars fly, so the star count grows by the number shown as earned.
        if (!star || !star->gameObject()->activeSelf()) continue;
        // World positions are used because the counter belongs to another panel. Without a main
        // panel the star's target is its own place, and the tween still completes and adds the
        // star.
        Vector3 target = main && main->Star ? main->Star->position() : star->transform()->position();
        // Stars leave 0.1 s apart. With a StarFlyTime of 0.3, star 0 lands at 0.3 s and star 2 at
        // 0.5 s.
        float delay = static_cast<float>(i) * 0.1f;
        DOMove(star->transform(), target, StarFlyTime)
            .SetEase(StarFlyAnimationCurve)
            .SetDelay(delay)
            .OnComplete([] {
                if (DataManager* data = EndingPlayerData()) data->SetStarCount(data->StarCount() + 1);
            });
        // Same time, curve and delay as the move, so the star reaches the counter's size just as
        // it arrives.
        DOScale(star->transform(), Vector3::one() * kLandedStarScale, StarFlyTime)
            .SetEase(StarFlyAnimationCurve)
            .SetDelay(delay);
    }
    // The counter is static and keeps its value from the last ending; without this reset the first
    // coin would already wait.
    JemCount = 0;
    for (const Ptr<RectTransform>& coin : jemFlyTransforms) {
        if (!coin) continue;
        Vector2 direction = ScatterDirection();
        Vector3 from = coin->position();
        Vector3 scattered = {from.x + direction.x * scatterRadius, from.y + direction.y * scatterRadius,
                             from.z};
        // Copies for the callback, which runs after this loop has ended; it captures no reference
        // to the loop's variables or to the screen.
        Ptr<RectTransform> flying = coin;
        float fly = flyDuration;
        DOMove(coin.get(), scattered, scatterDuration).SetEase(Ease::OutQuad).OnComplete([flying, fly] {
            if (!flying) return;
            MainPanel* counter = MainPanel::Instance.get();
            // The counter is looked up when the scatter ends, not when it starts, so the coin
            // heads for where the counter is by then. Without one it stays where it scattered to.
            Vector3 target = counter && counter->Jem ? counter->Jem->position() : flying->position();
            DOMove(flying.get(), target, fly)
                .SetEase(Ease::InOutQuad)
                .SetDelay(static_cast<float>(JemCount) * 0.1f);
            // Raised after the delay was computed: the first coin to finish waits 0 s, the second
            // 0.1 s, the third 0.2 s.
            ++JemCount;
        });
    }
    Ptr<GameObject> panel = gameObject();
    // The panel stays active while the parts leave: with the default times of 1 s each, it is
    // switched off 2 s after the button.
    Tweens::DelayedCall(
        scatterDuration + flyDuration,
        [panel] {
            if (panel) panel->SetActive(false);
        },
        true);
    if (backGround) {
        Ptr<GameEendingUI> self = this;
        // Fades from 1 to 0 with the entrance's own time and curve; the BackGroundEnding fields
        // are not read here.
        Tweens::To<float>(
            backGround.get(), [] { return 1.0f; },
            [self](float v) {
                if (self) self->SetBackdrop(v);
            },
            0.0f, BackGroundBegingTime)
            .SetEase(BackGroundBegingAnimationCurve);
    }
    if (YouWinTrans)
        DOScale(YouWinTrans.get(), Vector3(2.0f, 0.0f, 1.0f), YouWinEndingAnimationTime)
            .SetEase(YouWinEndingAnimationCurve);
    ExitScale(PhotoGraph.get(), PhotoGraphEndingAnimationTime, PhotoGraphEndingAnimationCurve);
    ExitScale(RewardTransForm.get(), RewardTransformEndingAnimationTime, RewardTransformEndingAnimationCurve);
    ExitScale(WatchADBtn.get(), WatchADTransformEndingAnimationTime, WatchADTransformEndingAnimationCurve);
    ExitScale(NoThanks.get(), NothanksTransformEndingAnimationTime, NothanksTransformEndingAnimationCurve);
    // Else an empty card would stand over the next place while the coins fly.
    ExitScale(Card.get(), PhotoGraphEndingAnimationTime, PhotoGraphEndingAnimationCurve);
}

}  // namespace th
