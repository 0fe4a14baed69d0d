/*
 * Runs two routines side by side in the start scene: one waits out the advertising window and sets
 * isNext, the other loads the main scene and holds its activation until that flag is set. The flag
 * is their only link.
 */
#include "flow/GameInit.h"

#include "ads/AdsContr.h"
#include "ads/QuorAdsBase.h"
#include "platform/async/RoutineWait.h"
#include "platform/async/Routines.h"
#include "platform/core/Application.h"
#include "platform/core/SceneManager.h"
#include "platform/scene/ComponentRegistry.h"

namespace th {

TH_COMPONENT(GameInit, ForceEnterGameCd, isNext);

namespace {

constexpr int kMainSceneIndex = 1;

}  // namespace

void GameInit::Awake() {
    Application::SetTargetFrameRate(60);
}

void GameInit::Start() {
    // Without a setting the field keeps its current value, 5 seconds unless changed. This comes
    // before the timer starts because the routine receives the length by value.
    if (const AdsInfoSetting* setting = QuorAdsBase::Setting())
        ForceEnterGameCd = setting->appOpenAdsProtectionCd;
    StartRoutine(this, DestroyAdAfter(ForceEnterGameCd));
    StartRoutine(this, LoadMainScene());
}

void GameInit::DestroyAd() {
    isNext = true;
}

void GameInit::LoadNext() {
    isNext = true;
}

Routine GameInit::DestroyAdAfter(float seconds) {
    co_await WaitForSeconds(seconds);
    DestroyAd();
}

Routine GameInit::LoadMainScene() {
    auto operation = SceneManager::LoadSceneAsync(kMainSceneIndex, LoadSceneMode::Single);
    // Held back at once, before the first wait, so that a quick load cannot show the scene early.
    operation->SetAllowSceneActivation(false);
    // The load stops at 0.9 while activation is held: the main scene shows once both its data and the
    // advertising window are through.
    while (!operation->isDone()) {
        if (operation->progress() >= 0.9f && isNext) {
            operation->SetAllowSceneActivation(true);
            if (AdsContr::INSTANCE) AdsContr::INSTANCE->RequestAds();
        }
        // Yields each frame so that the load and the timer routine can advance.
        co_await NextFrame();
    }
}

}  // namespace th
