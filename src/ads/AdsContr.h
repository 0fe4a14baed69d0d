#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ads/AdsInfoSetting.h"
#include "ads/RewardType.h"
#include "data/WalletAds.h"
#include "platform/async/Routine.h"
#include "platform/async/RoutineHandle.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/sdk/ads/AdTypes.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace th {

class BannerAd;
class FullScreenAd;
class GameObject;

// The ads controller: one long-lived object that owns the game's banner, interstitial, rewarded and
// app-open ads, loads and reloads them, shows them on request and on its timers, reports every ad
// action to analytics and every paid impression to the revenue bridge, and takes its pacing from
// remote configuration.
//
// The ad network calls back on its own thread. Those callbacks only log there; everything that
// touches the controller (reloads, state, analytics, the revenue report, the reward) is handed to
// the main thread through ThreadedCallbackManager, so it never runs beside the frame step.
class AdsContr : public Behaviour, public WalletAds {
public:
    // Nested as the game's code names it: AdsContr::RewardType.
    using RewardType = th::RewardType;

    // The live controller; a second one deactivates and destroys itself when it wakes.
    static inline Ptr<AdsContr> INSTANCE;

    // Pacing values shared by the whole app.
    static inline float INTER_ADS = 30.0f;
    static inline int32_t START_ADS_LV = 3;
    static inline float AFK_ADS = 30.0f;
    static inline float FORCE_ADS = 300.0f;
    // Placement of the rewarded ad's impression and click events: the reward type being shown.
    static inline RewardType rewardType = RewardType::Null;
    // True while a level or the home is played by a player with a finished level.
    static inline bool isgameplay = false;

    // Ad unit ids: set with the scene, or taken from the settings when empty.
    std::string _adBannerId;
    std::string _adInterstitialId;
    std::string _adRewardedId;
    std::string _adAppOpenId;
    float ForceEnterGameCd = 5.0f;
    // Gameplay seconds counted towards the next forced interstitial.
    float _forceCount = 0.0f;
    bool MobileAdsIsInitialized = false;
    std::function<void()> rewardCallback;
    bool IsDebug = true;
    th::AdsInfoSetting AdsInfoSetting;
    std::shared_ptr<BannerAd> _bannerView;
    std::shared_ptr<FullScreenAd> _interstitialAd;
    std::shared_ptr<FullScreenAd> _rewardedAd;
    std::shared_ptr<FullScreenAd> _appOpenAd;
    bool _startLoopInterstitialAds = false;
    float LoopInterstitialCD = 0.0f;
    float _loopInterstitialTimer = 0.0f;
    // A forced-interstitial cycle is running.
    bool crunning = false;
    RoutineHandle forceInter;
    // The countdown overlay before a forced interstitial (the first child of "CountDown").
    Ptr<GameObject> countDown;
    std::chrono::hours TIMEOUT{4};
    std::chrono::system_clock::time_point _expireTime{};
    bool isNext = false;

    // Gameplay marks: the home opens or closes, a level's scene has loaded or the level is left.
    static void HomeStart();
    static void HomeEnd();
    static void LevelStart(int32_t level);
    static void LevelEnd(int32_t level);
    // Calls `action` after `delaySeconds` of game time (on the live controller's routines).
    static void DelayToInvoke(std::function<void()> action, float delaySeconds);
    static std::string GetGAPlacementByRewardType(RewardType type);
    // The remote pacing values, read each time remote configuration updates.
    static void OnRemoteConfigUpdated();

    void RequestAds();
    void SetAdsId();

    // Shows the rewarded ad; `act` runs on the main thread, in a later frame, once the reward is
    // granted. With no ad ready `act` is dropped and the ads reload.
    void ShowRewardedAd(RewardType type, std::function<void()> act);
    bool RewardedAdsIsReady() const override;
    void ShowRewardedAd(int32_t type, std::function<void()> act) override;
    void LoadRewardedAd();
    void DestroyRewardedAd();

    bool InterstitialAdIsReady() const;
    void LoadInterstitialAd();
    void DestroyInterstitialAd();
    void ShowInterstitialAd();
    void StartLoopInterstitial();
    void ResetLoopInterstitial();
    void ShowNormalInterstitial();
    void ProcessLoopInterstitial();
    void ShowForceInterstitial();

    bool BannerIsReady() const { return _bannerView != nullptr; }
    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();

    bool AppOpenAdIsReady() const;
    void LoadAppOpenAd();
    void ShowAppOpenAd();
    void DestroyAppOpenAd();

    std::string GaSdkName() const { return "admob"; }
    // The device's advertising id: "none" when empty, "DEFAULT" when the service answers nothing.
    std::string GetGAID() const;
    void ShowAdsDebug();
    // Both mark the start screen's window as passed and make sure the settings are loaded.
    void LoadNext();
    void DestroyAd();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Runs `step` on the main thread next frame, while the controller lives (any thread).
    static void OnMain(const Ptr<AdsContr>& self, std::function<void(AdsContr&)> step);
    void InitializeNetwork();
    const std::string& UnitIdOf(AdFormat format) const;
    void LoadFullScreen(AdFormat format);
    void OnFullScreenLoaded(AdFormat format, std::shared_ptr<FullScreenAd> ad);
    void RegisterHandlers(AdFormat format, FullScreenAd& ad);
    void ReportRevenue(const AdValue& value);
    void OnAppStateChanged(AppState state);
    void ShowCountdown(bool shown);
    void SetCountdown(float secondsLeft);
    Routine ForceInterstitialCycle();
    Routine DelayRoutine(std::function<void()> action, float delaySeconds);

    int appStateSubscription_ = 0;
    int remoteConfigSubscription_ = 0;
    int sceneLoadedSubscription_ = 0;
    bool registeredWithWallet_ = false;
    Ptr<Image> countDownFill_;
    Ptr<Text> countDownText_;
};

}  // namespace th
