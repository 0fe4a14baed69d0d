#include "ads/AdsContr.h"

#include "ads/QuorAdsBase.h"
#include "ads/QuorGA.h"
#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"

namespace th {

TH_COMPONENT(AdsContr, _adBannerId, _adInterstitialId, _adRewardedId, _adAppOpenId, IsDebug);

namespace {

int32_t MaxFinishedLevel() {
    GameManager* manager = GameManager::Instance.get();
    return manager && manager->DataManager ? manager->DataManager->maxLevel() : 0;
}

void ResetPacing() {
    AdsContr::INTER_ADS = 30.0f;
    AdsContr::START_ADS_LV = 3;
    AdsContr::AFK_ADS = 30.0f;
    AdsContr::FORCE_ADS = 300.0f;
    AdsContr::isgameplay = false;
}

}  // namespace

void AdsContr::Awake() {
    static bool resetHookAdded = false;
    if (!resetHookAdded) {
        resetHookAdded = true;
        Engine::AddResetHook(ResetPacing);
    }
    if (INSTANCE && INSTANCE.get() != this) {
        gameObject()->SetActive(false);
        Object::Destroy(gameObject());
        return;
    }
    if (!INSTANCE) {
        INSTANCE = this;
        if (const th::AdsInfoSetting* setting = QuorAdsBase::Setting()) {
            AdsInfoSetting = *setting;
            INTER_ADS = setting->interstitialAdsCd;
            FORCE_ADS = setting->forceAdsCd;
        }
    }
    SetAdsId();
    if (!transform()->parent()) SceneManager::DontDestroyOnLoad(gameObject());
}

void AdsContr::Start() {
    if (INSTANCE.get() != this) return;
    Debug::Log("_adBannerId = " + _adBannerId + "\n_adInterstitialId = " + _adInterstitialId +
               "\n_adRewardedId = " + _adRewardedId + "\n_adAppOpenId = " + _adAppOpenId);
    ForceEnterGameCd = AdsInfoSetting.appOpenAdsProtectionCd;
}

void AdsContr::SetAdsId() {
    if (_adBannerId.empty()) _adBannerId = AdsInfoSetting.bannerId;
    if (_adInterstitialId.empty()) _adInterstitialId = AdsInfoSetting.interstitialId;
    if (_adRewardedId.empty()) _adRewardedId = AdsInfoSetting.rewardId;
    if (_adAppOpenId.empty()) _adAppOpenId = AdsInfoSetting.appOpenId;
}

void AdsContr::HomeStart() {
    if (MaxFinishedLevel() > 0) isgameplay = true;
}

void AdsContr::HomeEnd() {
    isgameplay = false;
}

void AdsContr::LevelStart(int32_t level) {
    HomeStart();
    QuorGA::ProgressStart(level);
}

void AdsContr::LevelEnd(int32_t level) {
    isgameplay = false;
    QuorGA::ProgressComplete(level);
}

void AdsContr::RequestAds() {
    // Every ad kind loads through the ad network, which is not up before its initialisation.
    if (!MobileAdsIsInitialized) return;
}

void AdsContr::LoadNext() {
    isNext = true;
    QuorAdsBase::Setting();
}

void AdsContr::DestroyAd() {
    isNext = true;
    QuorAdsBase::Setting();
}

}  // namespace th
