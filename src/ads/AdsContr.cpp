/*
 * Runs the game's ads: loads banner, interstitial, rewarded and app-open ads, shows them on
 * request or on a timer, and reports their events and revenue. Awake picks the single INSTANCE,
 * settings and subscriptions, and Start initializes the network, whose answer opens the gate for
 * RequestAds and the loop in Update. Network callbacks log on their own thread and pass changes to
 * the main thread through ThreadedCallbackManager. Each full-screen kind has one slot, emptied
 * before a load and filled when it answers. The pacing values are static and may come from
 * defaults, settings or remote config.
 */
#include "ads/AdsContr.h"
#include "platform/core/Portable.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "ads/QuorAdsBase.h"
#include "ads/QuorGA.h"
#include "ads/ThreadedCallbackManager.h"
#include "ads/TrackBridge.h"
#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "platform/async/Routines.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/ads/AdNetwork.h"
#include "platform/sdk/ads/AppStateEventNotifier.h"
#include "platform/sdk/analytics/AnalyticsService.h"
#include "platform/sdk/bridge/AndroidBridge.h"
#include "platform/sdk/bridge/AndroidJavaClass.h"
#include "platform/sdk/bridge/AndroidJavaException.h"
#include "platform/sdk/bridge/DesktopBridges.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace th {

TH_COMPONENT(AdsContr, _adBannerId, _adInterstitialId, _adRewardedId, _adAppOpenId, IsDebug);

namespace {

constexpr const char* kPackageId = "com.Borin.Casavel";

// Gives 0 when there is no game manager or data manager yet, which HomeStart treats like a player
// who has finished no level.
int32_t MaxFinishedLevel() {
    GameManager* manager = GameManager::Instance.get();
    return manager && manager->DataManager ? manager->DataManager->maxLevel() : 0;
}

// Static pacing values outlive the controller, so this runs as an engine reset hook. A FORCE_ADS
// of 120 taken from settings, for example, goes back to 300 instead of leaking into the next run.
void ResetPacing() {
    AdsContr::INTER_ADS = 30.0f;
    AdsContr::START_ADS_LV = 3;
    AdsContr::AFK_ADS = 30.0f;
    AdsContr::FORCE_ADS = 300.0f;
    AdsContr::rewardType = AdsContr::RewardType::Null;
    AdsContr::isgameplay = false;
}

void AdEvent(AdAction action, AdKind kind, const std::string& placement) {
    // Without an analytics service the event is dropped, so callers need no check of their own.
    if (auto* ga = Sdk::analytics()) ga->NewAdEvent(action, kind, "admob", placement);
}

std::string FloatText(float value) {
    char text[32];
    auto result = ToChars(text, text + sizeof text, value);
    // The text ends at result.ptr, so the buffer needs no terminator.
    return std::string(text, result.ptr);
}

std::string Trim(const std::string& text) {
    auto begin = text.find_first_not_of(" \t\r\n");
    // Blank text returns early because the length below would be computed from npos. Both parsers
    // reject the empty result.
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// Remote values are parsed strictly: anything but a whole number (or a number, for floats) throws.
float ParseFloat(const std::string& key, const std::string& text) {
    std::string t = Trim(text);
    float value = 0.0f;
    auto result = FromChars(t.data(), t.data() + t.size(), value);
    // The parse must reach the end of the trimmed text: " 30 " gives 30, while "30s" stops at the
    // s and throws.
    if (t.empty() || result.ec != std::errc() || result.ptr != t.data() + t.size())
        throw std::invalid_argument("remote value " + key + " '" + text + "' is not a number");
    return value;
}

int32_t ParseInt(const std::string& key, const std::string& text) {
    std::string t = Trim(text);
    int32_t value = 0;
    // std::from_chars accepts a minus sign but no plus, so a leading plus is stepped over: "+5"
    // gives 5. A number too large for int32_t sets result.ec and throws like other bad text.
    const char* begin = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
    auto result = std::from_chars(begin, t.data() + t.size(), value);
    if (t.empty() || result.ec != std::errc() || result.ptr != t.data() + t.size())
        throw std::invalid_argument("remote value " + key + " '" + text + "' is not a whole number");
    return value;
}

std::string ValueLine(const char* kind, const AdValue& value) {
    return std::string(kind) + " ad paid " + std::to_string(value.Value) + " " + value.CurrencyCode + ".";
}

struct KindTexts {
    const char* name;  // "Interstitial", "Rewarded", "App open"
    const char* destroy;
    const char* loading;
    const char* loadError;
    const char* nullLoad;
    const char* loaded;
};

// A format other than Rewarded or AppOpen gets the interstitial texts, the same fallback used for
// unit ids and slots. The tables are function statics, so the reference stays valid in network
// callbacks, and C++ makes their first use from two threads well defined.
const KindTexts& Texts(AdFormat format) {
    static const KindTexts interstitial{
        "Interstitial",
        "Destroying interstitial ad.",
        "Loading interstitial ad.",
        "Interstitial ad failed to load an ad with error : ",
        "Unexpected error: Interstitial load event fired with null ad and null error.",
        "Interstitial ad loaded with response : "};
    static const KindTexts rewarded{
        "Rewarded",
        "Destroying rewarded ad.",
        "Loading rewarded ad.",
        "Rewarded ad failed to load an ad with error : ",
        "Unexpected error: Rewarded load event fired with null ad and null error.",
        "Rewarded ad loaded with response : "};
    static const KindTexts appOpen{
        "App open",
        "Destroying app open ad.",
        "Loading app open ad.",
        "App open ad failed to load an ad with error : ",
        "Unexpected error: App open ad load event fired with  null ad and null error.",
        "App open ad loaded with response : "};
    return format == AdFormat::Rewarded ? rewarded : format == AdFormat::AppOpen ? appOpen : interstitial;
}

}  // namespace

// --- creation and start ------------------------------------------------------------------------

void AdsContr::Awake() {
    static bool resetHookAdded = false;
    // The flag lasts for the whole process, so the hook is added once however many controllers
    // wake up.
    if (!resetHookAdded) {
        resetHookAdded = true;
        Engine::AddResetHook(ResetPacing);
    }
    // A second controller leaves before it subscribes to anything. Its OnDestroy then finds no
    // subscriptions to remove and, as it is not INSTANCE, does not touch the shared ads.
    if (INSTANCE && INSTANCE.get() != this) {
        gameObject()->SetActive(false);
        Object::Destroy(gameObject());
        return;
    }
    try {
        TrackBridge::Init();
    } catch (const AndroidJavaException& error) {
        // Without the tracking library the game still shows its ads; only revenue forwarding stops.
        Debug::LogError(std::string("TrackBridge.Init failed: ") + error.what());
    }
    if (!INSTANCE) {
        INSTANCE = this;
        // The settings must be copied before SetAdsId below, which takes missing unit ids from
        // them. Without settings, INTER_ADS and FORCE_ADS keep the values they had.
        if (const th::AdsInfoSetting* setting = QuorAdsBase::Setting()) {
            AdsInfoSetting = *setting;
            INTER_ADS = setting->interstitialAdsCd;
            FORCE_ADS = setting->forceAdsCd;
        }
    }
    // The callbacks below can run after this component is destroyed, so they hold a checked handle
    // and test it each time they run.
    Ptr<AdsContr> self = this;
    appStateSubscription_ = AppStateEventNotifier::Subscribe([self](AppState state) {
        if (self) self->OnAppStateChanged(state);
    });
    if (auto* ga = Sdk::analytics()) {
        ga->Initialize();
        SetAdsId();
        remoteConfigSubscription_ = ga->AddRemoteConfigsUpdatedHandler(OnRemoteConfigUpdated);
    } else {
        SetAdsId();
    }
    // Five seconds after a scene other than "loading" arrives, the banner is shown. The handle is
    // tested again after the delay because the controller may go away in between.
    sceneLoadedSubscription_ = SceneManager::sceneLoaded().Add([self](Scene scene, LoadSceneMode) {
        if (!self || scene.name() == "loading") return;
        DelayToInvoke(
            [self] {
                if (self) self->ShowBanner();
            },
            5.0f);
    });
    // Only a root object is marked to survive scene loads; under a parent, the controller lives as
    // long as that parent does.
    if (!transform()->parent()) SceneManager::DontDestroyOnLoad(gameObject());
    WalletAds::SetCurrent(this);
    // Remembered so that OnDestroy clears the wallet's ads only for a controller that registered
    // itself.
    registeredWithWallet_ = true;
}

void AdsContr::Start() {
    if (INSTANCE.get() != this) return;
    Debug::Log("_adBannerId = " + _adBannerId + "\n_adInterstitialId = " + _adInterstitialId +
               "\n_adRewardedId = " + _adRewardedId + "\n_adAppOpenId = " + _adAppOpenId);
    InitializeNetwork();
    // The expected tree is "CountDown", whose first child is the overlay; the overlay's child 0
    // carries the fill image, and child 1 of its child 1 carries the text. A missing image or text
    // is skipped by SetCountdown, so a partial overlay still works.
    if (GameObject* holder = GameObject::Find("CountDown"); holder && holder->transform()->childCount() > 0) {
        countDown = holder->transform()->GetChild(0)->gameObject();
        Transform* overlay = countDown->transform();
        if (overlay->childCount() > 0)
            countDownFill_ = overlay->GetChild(0)->gameObject()->GetComponent<Image>();
        if (overlay->childCount() > 1 && overlay->GetChild(1)->childCount() > 1)
            countDownText_ = overlay->GetChild(1)->GetChild(1)->gameObject()->GetComponent<Text>();
    } else {
        // Forced interstitials still come, only without their countdown.
        Debug::LogError(
            "AdsContr: no \"CountDown\" object with an overlay; forced interstitials show no countdown");
    }
    ForceEnterGameCd = AdsInfoSetting.appOpenAdsProtectionCd;
}

void AdsContr::InitializeNetwork() {
    AdNetwork* network = Sdk::ads();
    if (!network) {
        Debug::LogError("AdsContr: no ad network");
        return;
    }
    Ptr<AdsContr> self = this;
    network->Initialize([self](std::vector<AdapterStatus> statuses) {
        // Network thread: log only; the controller changes on the main thread.
        for (const AdapterStatus& status : statuses)
            Debug::Log("Adapter " + status.name + " is " + status.state);
        ThreadedCallbackManager::AddCallback([self] {
            if (!self) return;
            // The flag has to be set before RequestAds, which returns at once while it is false.
            // StartLoopInterstitial likewise lets Update begin its timing, so no ad is loaded or
            // timed before the network is ready.
            self->MobileAdsIsInitialized = true;
            self->StartLoopInterstitial();
            self->RequestAds();
        });
    });
}

void AdsContr::OnDestroy() {
    // Each subscription is removed only if it was made, which also covers a duplicate that left
    // Awake early.
    if (appStateSubscription_) AppStateEventNotifier::Unsubscribe(appStateSubscription_);
    if (remoteConfigSubscription_)
        if (auto* ga = Sdk::analytics()) ga->RemoveRemoteConfigsUpdatedHandler(remoteConfigSubscription_);
    if (sceneLoadedSubscription_) SceneManager::sceneLoaded().Remove(sceneLoadedSubscription_);
    if (registeredWithWallet_) WalletAds::Clear(this);
    // Ends the forced-interstitial cycle and any delayed calls still waiting on this controller.
    StopAllRoutines(this);
    if (INSTANCE.get() == this) {
        for (auto* ad : {&_interstitialAd, &_rewardedAd, &_appOpenAd})
            if (*ad) (*ad)->Destroy();
        if (_bannerView) _bannerView->Destroy();
        INSTANCE = nullptr;
    }
}

// Ids already set on the component win; the settings fill only the empty ones.
void AdsContr::SetAdsId() {
    if (_adBannerId.empty()) _adBannerId = AdsInfoSetting.bannerId;
    if (_adInterstitialId.empty()) _adInterstitialId = AdsInfoSetting.interstitialId;
    if (_adRewardedId.empty()) _adRewardedId = AdsInfoSetting.rewardId;
    if (_adAppOpenId.empty()) _adAppOpenId = AdsInfoSetting.appOpenId;
}

// Queues a step for the main thread. The handle is tested when the step runs, not when it is
// queued, so a controller destroyed in between simply loses the step.
void AdsContr::OnMain(const Ptr<AdsContr>& self, std::function<void(AdsContr&)> step) {
    ThreadedCallbackManager::AddCallback([self, step = std::move(step)] {
        if (self) step(*self);
    });
}

// --- gameplay marks and helpers ----------------------------------------------------------------

void AdsContr::HomeStart() {
    // isgameplay lets the forced-interstitial count advance. Until one level is finished it is not
    // switched on, neither here nor through LevelStart, so a new player's first level does not
    // count towards a forced ad.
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

// Both parameters are taken by value so that they live in the coroutine frame; references could
// dangle once the caller returns at the first wait.
Routine AdsContr::DelayRoutine(std::function<void()> action, float delaySeconds) {
    co_await WaitForSeconds(delaySeconds);
    if (action) action();
}

void AdsContr::DelayToInvoke(std::function<void()> action, float delaySeconds) {
    AdsContr* host = INSTANCE.get();
    // With no active controller the action is dropped, not kept for later. The routine belongs to
    // INSTANCE, so its OnDestroy also cancels actions still waiting.
    if (!host || !host->isActiveAndEnabled()) return;
    Routines::Start(host, host->DelayRoutine(std::move(action), delaySeconds));
}

// These texts are the placement names sent to analytics, and their spelling is not uniform
// ("Get_Money" but "GetItem"). Changing one would split that placement's events over two names.
// Null and unlisted types give an empty name.
std::string AdsContr::GetGAPlacementByRewardType(RewardType type) {
    switch (type) {
        case RewardType::GetMoney:
            return "Get_Money";
        case RewardType::DoubleMoney:
            return "Double_Money";
        case RewardType::Upgrade:
            return "Upgrade";
        case RewardType::GetSkin:
            return "Get_Skin";
        case RewardType::Revive:
            return "Revive";
        case RewardType::SkinProgress:
            return "SkinProgress";
        case RewardType::Test:
            return "Test";
        case RewardType::GetItem:
            return "GetItem";
        case RewardType::GetSpeed:
            return "GetSpeed";
        case RewardType::GetVIP:
            return "GetVIP";
        case RewardType::ChangeCar:
            return "ChangeCar";
        default:
            return "";
    }
}

// INTER_ADS and FORCE_ADS fall back to their current values when the remote key is absent, so
// values from the settings survive. START_ADS_LV and AFK_ADS fall back to the fixed 3 and 30. The
// loop picks up a new INTER_ADS on its next frame.
void AdsContr::OnRemoteConfigUpdated() {
    AnalyticsService* ga = Sdk::analytics();
    if (!ga) return;
    try {
        INTER_ADS = ParseFloat(
            "INTER_ADS",
            ga->GetRemoteConfigsValueAsString("INTER_ADS", std::to_string(static_cast<int32_t>(INTER_ADS))));
        START_ADS_LV = ParseInt("START_ADS_LV", ga->GetRemoteConfigsValueAsString("START_ADS_LV", "3"));
        AFK_ADS = static_cast<float>(ParseInt("AFK_ADS", ga->GetRemoteConfigsValueAsString("AFK_ADS", "30")));
        // The cast makes the default text a whole number: 300.0f becomes "300", where
        // std::to_string on the float would give "300.000000", which ParseInt rejects.
        FORCE_ADS = static_cast<float>(ParseInt(
            "FORCE_ADS",
            ga->GetRemoteConfigsValueAsString("FORCE_ADS", std::to_string(static_cast<int32_t>(FORCE_ADS)))));
    } catch (const std::invalid_argument& error) {
        // The keys before the bad one keep their new values.
        Debug::LogError(error.what());
        return;
    }
    Debug::Log(FloatText(INTER_ADS) + "_" + std::to_string(START_ADS_LV));
    Debug::Log(FloatText(AFK_ADS) + "_" + FloatText(FORCE_ADS));
}

// --- loading -----------------------------------------------------------------------------------

void AdsContr::RequestAds() {
    if (!MobileAdsIsInitialized) return;
    if (!_rewardedAd || !_rewardedAd->CanShowAd()) LoadRewardedAd();
    if (!_bannerView) RequestBanner();
    if (!_interstitialAd || !_interstitialAd->CanShowAd()) LoadInterstitialAd();
    // An app-open ad past its four hours can still show as far as the network knows, but it is never
    // shown: it is replaced here, or the app would keep one it cannot use.
    if (!_appOpenAd || !_appOpenAd->CanShowAd() || std::chrono::system_clock::now() >= _expireTime)
        LoadAppOpenAd();
}

void AdsContr::LoadRewardedAd() {
    // The old ad goes before the new one is asked for, so the slot is empty and RewardedAdsIsReady
    // is false until the load answers. The two loaders below work the same way.
    DestroyRewardedAd();
    LoadFullScreen(AdFormat::Rewarded);
}

void AdsContr::LoadInterstitialAd() {
    DestroyInterstitialAd();
    LoadFullScreen(AdFormat::Interstitial);
}

void AdsContr::LoadAppOpenAd() {
    DestroyAppOpenAd();
    LoadFullScreen(AdFormat::AppOpen);
}

const std::string& AdsContr::UnitIdOf(AdFormat format) const {
    return format == AdFormat::Rewarded  ? _adRewardedId
           : format == AdFormat::AppOpen ? _adAppOpenId
                                         : _adInterstitialId;
}

void AdsContr::LoadFullScreen(AdFormat format) {
    Debug::Log(Texts(format).loading);
    AdNetwork* network = Sdk::ads();
    if (!network) return;
    Ptr<AdsContr> self = this;
    // On failure the slot stays empty and nothing retries here; the next RequestAds or reload
    // does. On success the queued step shares ownership of the ad, which keeps it alive until the
    // main thread takes it.
    network->Load(format, UnitIdOf(format),
                  [self, format](std::shared_ptr<FullScreenAd> ad, const AdError* error) {
                      // Network thread: the outcome is logged here, the controller takes the ad on the main
                      // thread.
                      const KindTexts& texts = Texts(format);
                      if (error) {
                          Debug::LogError(texts.loadError + error->ToString());
                          return;
                      }
                      if (!ad) {
                          Debug::LogError(texts.nullLoad);
                          return;
                      }
                      Debug::Log(texts.loaded + ad->GetResponseInfo());
                      ThreadedCallbackManager::AddCallback([self, format, ad] {
                          if (self) self->OnFullScreenLoaded(format, ad);
                      });
                  });
}

void AdsContr::OnFullScreenLoaded(AdFormat format, std::shared_ptr<FullScreenAd> ad) {
    // A reference to the member, so the assignment below fills the slot for this format.
    std::shared_ptr<FullScreenAd>& slot = format == AdFormat::Rewarded  ? _rewardedAd
                                          : format == AdFormat::AppOpen ? _appOpenAd
                                                                        : _interstitialAd;
    // A later load already answered for this kind: the newer ad stays.
    if (slot && slot != ad) slot->Destroy();
    slot = ad;
    // Handlers are attached in the same main-thread step that fills the slot, so no show can start
    // in between and lose its events.
    RegisterHandlers(format, *ad);
    const std::string& unitId = format == AdFormat::Rewarded  ? _adRewardedId
                                : format == AdFormat::AppOpen ? _adAppOpenId
                                                              : _adInterstitialId;
    if (auto* ga = Sdk::analytics()) ga->SubscribeAdImpressions(unitId, *ad);
    // The lifetime is counted from this moment by the wall clock, not from the time the load was
    // requested.
    if (format == AdFormat::AppOpen) _expireTime = std::chrono::system_clock::now() + TIMEOUT;
}

void AdsContr::RegisterHandlers(AdFormat format, FullScreenAd& ad) {
    const KindTexts& texts = Texts(format);
    std::string name = texts.name;
    // Handlers run on the network's thread: they hold the controller as a checked handle, never
    // as a raw pointer, and touch it only from the main thread.
    Ptr<AdsContr> self = this;
    ad.OnAdPaid.Add([self, name](AdValue value) {
        Debug::Log(ValueLine(name.c_str(), value));
        OnMain(self, [value](AdsContr& ads) { ads.ReportRevenue(value); });
    });
    ad.OnAdImpressionRecorded.Add([self, name, format] {
        Debug::Log(name + " ad recorded an impression.");
        // The step ignores the controller but still goes through OnMain, because rewardType is
        // main-thread state. App-open ads send nothing here, since ShowAppOpenAd reports its own
        // show.
        OnMain(self, [format](AdsContr&) {
            if (format == AdFormat::Interstitial)
                AdEvent(AdAction::Show, AdKind::Interstitial, "Interstitial");
            if (format == AdFormat::Rewarded)
                AdEvent(AdAction::Show, AdKind::RewardedVideo, GetGAPlacementByRewardType(rewardType));
        });
    });
    ad.OnAdClicked.Add([self, name, format] {
        Debug::Log(name + " ad was clicked.");
        OnMain(self, [format](AdsContr&) {
            if (format == AdFormat::Interstitial)
                AdEvent(AdAction::Clicked, AdKind::Interstitial, "Interstitial");
            if (format == AdFormat::Rewarded)
                AdEvent(AdAction::Clicked, AdKind::RewardedVideo, GetGAPlacementByRewardType(rewardType));
        });
    });
    ad.OnAdFullScreenContentOpened.Add([name] { Debug::Log(name + " ad full screen content opened."); });
    // Shared by the closed and failed handlers, so a used ad is replaced either way. Interstitial
    // and app-open ads reload at once, while a rewarded ad keeps its slot for five more seconds.
    // Going through OnMain means the old ad is destroyed from a queued step and not inside its own
    // event.
    auto reload = [format](AdsContr& ads) {
        if (format == AdFormat::Interstitial) ads.LoadInterstitialAd();
        if (format == AdFormat::AppOpen) ads.LoadAppOpenAd();
        if (format == AdFormat::Rewarded) {
            Ptr<AdsContr> controller = &ads;
            DelayToInvoke(
                [controller] {
                    if (controller) controller->LoadRewardedAd();
                },
                5.0f);
        }
    };
    ad.OnAdFullScreenContentClosed.Add([self, name, reload] {
        Debug::Log(name + " ad full screen content closed.");
        OnMain(self, reload);
    });
    ad.OnAdFullScreenContentFailed.Add([self, name, reload](AdError error) {
        Debug::LogError(name + " ad failed to open full screen content with error : " + error.ToString());
        OnMain(self, reload);
    });
}

void AdsContr::ReportRevenue(const AdValue& value) {
    Debug::LogError("Harvoll.TrackAdExposeRevenue");
    // The advertising id is looked up again for each paid event, and the fallback texts of GetGAID
    // are forwarded as they are. The amount is cut to a 32-bit integer.
    TrackBridge::TrackAdExposeRevenue(kPackageId, GetGAID(), static_cast<int32_t>(value.Value),
                                      value.CurrencyCode);
}

// --- rewarded ------------------------------------------------------------------------------------

bool AdsContr::RewardedAdsIsReady() const {
    return _rewardedAd && _rewardedAd->CanShowAd();
}

void AdsContr::ShowRewardedAd(int32_t type, std::function<void()> act) {
    // The number is cast without a range check; one that matches no listed type ends up with an
    // empty placement name.
    ShowRewardedAd(static_cast<RewardType>(type), std::move(act));
}

void AdsContr::ShowRewardedAd(RewardType type, std::function<void()> act) {
    std::string placement = GetGAPlacementByRewardType(type);
    if (RewardedAdsIsReady()) {
        // The callback and type are stored before Show, because the reward and impression steps
        // read them later from these members. When no ad is ready, act is dropped without being
        // called and the members keep their earlier values.
        rewardCallback = std::move(act);
        rewardType = type;
        Debug::Log("Showing rewarded ad." + _adRewardedId);
        Ptr<AdsContr> self = this;
        _rewardedAd->Show([self](Reward reward) {
            char amount[32];
            std::snprintf(amount, sizeof amount, "%g", reward.Amount);
            Debug::Log("Rewarded ad granted a reward: " + std::string(amount) + " " + reward.Type);
            ThreadedCallbackManager::AddCallback([self] {
                if (!self) return;
                // An earned reward also restarts the forced-interstitial count: with FORCE_ADS at
                // 300 and 290 seconds counted, the next forced ad is again about 300 gameplay
                // seconds away.
                self->_forceCount = 0.0f;
                // The caller's reward runs in a later frame than the notification, on the main thread.
                if (self->rewardCallback) ThreadedCallbackManager::AddCallback(self->rewardCallback);
            });
        });
        AdEvent(AdAction::Show, AdKind::RewardedVideo, placement);
        return;
    }
    Debug::LogError("Rewarded ad is not ready yet.");
    AdEvent(AdAction::FailedShow, AdKind::RewardedVideo, placement);
    RequestAds();
}

void AdsContr::DestroyRewardedAd() {
    if (!_rewardedAd) return;
    Debug::Log(Texts(AdFormat::Rewarded).destroy);
    // The ad is destroyed explicitly, since queued steps may still share ownership and dropping
    // this pointer alone might not end it. The other destroy methods follow the same order.
    _rewardedAd->Destroy();
    _rewardedAd = nullptr;
}

// --- interstitial --------------------------------------------------------------------------------

bool AdsContr::InterstitialAdIsReady() const {
    return _interstitialAd && _interstitialAd->CanShowAd();
}

void AdsContr::DestroyInterstitialAd() {
    if (!_interstitialAd) return;
    Debug::Log(Texts(AdFormat::Interstitial).destroy);
    _interstitialAd->Destroy();
    _interstitialAd = nullptr;
}

void AdsContr::ShowInterstitialAd() {
    if (InterstitialAdIsReady()) {
        Debug::Log("Showing interstitial ad.");
        // Nothing is reported here on success; the Show event comes from the impression handler
        // once the ad has really appeared.
        _interstitialAd->Show();
        return;
    }
    AdEvent(AdAction::FailedShow, AdKind::Interstitial, "Interstitial");
    Debug::LogError("Interstitial ad is not ready yet.");
    RequestAds();
}

void AdsContr::StartLoopInterstitial() {
    Debug::Log("StartLoopInterstitial");
    _loopInterstitialTimer = 0.0f;
    _startLoopInterstitialAds = true;
}

void AdsContr::ResetLoopInterstitial() {
    _loopInterstitialTimer = 0.0f;
}

void AdsContr::ShowNormalInterstitial() {
    // The comparison is strict: with a cooldown of 30, a timer at 30.0 does nothing and one at
    // 30.1 asks for an ad. The timer is reset before the attempt, so a try with no ad ready also
    // waits out a full cooldown.
    if (LoopInterstitialCD < _loopInterstitialTimer) {
        _loopInterstitialTimer = 0.0f;
        ShowInterstitialAd();
    }
}

void AdsContr::Update() {
    if (INSTANCE.get() != this) return;
    ProcessLoopInterstitial();
}

void AdsContr::ProcessLoopInterstitial() {
    if (!_startLoopInterstitialAds) return;
    // A changed INTER_ADS restarts the wait: going from 30 to 45 after 20 seconds means 45 more
    // seconds, not 25. This timer runs on every frame of the loop, while _forceCount advances only
    // during gameplay.
    if (LoopInterstitialCD != INTER_ADS) {
        LoopInterstitialCD = INTER_ADS;
        StartLoopInterstitial();
    }
    _loopInterstitialTimer += Time::deltaTime();
    ShowForceInterstitial();
}

void AdsContr::ShowForceInterstitial() {
    // Called on each frame of the loop; crunning keeps it to one cycle at a time.
    if (crunning) return;
    crunning = true;
    forceInter = Routines::Start(this, ForceInterstitialCycle());
    // If the routine is not running after Start, the mark must be cleared, or no later frame could
    // begin another cycle.
    if (!forceInter.isRunning()) crunning = false;
}

void AdsContr::ShowCountdown(bool shown) {
    if (countDown) countDown->SetActive(shown);
}

void AdsContr::SetCountdown(float secondsLeft) {
    if (countDownText_) countDownText_->text = std::to_string(static_cast<int32_t>(std::ceil(secondsLeft)));
    // The fill grows as time runs out: 5 seconds left gives 0, 2.5 gives 0.5 and 0 gives 1. The
    // text rounds up, so 2.3 seconds shows as 3.
    if (countDownFill_) countDownFill_->SetFillAmount(secondsLeft / -5.0f + 1.0f);
}

// One forced interstitial: gameplay seconds are counted while `isgameplay`; the last five show the
// countdown; past FORCE_ADS - 0.1 the interstitial is asked for, the count starts again from zero
// and the next cycle takes over. One trigger gives one show.
Routine AdsContr::ForceInterstitialCycle() {
    bool showCount = false;
    for (;;) {
        if (isgameplay) {
            _forceCount += Time::deltaTime();
            ShowCountdown(showCount);
        } else {
            // Outside gameplay the overlay is hidden but the count is kept, so it goes on from the
            // same second when gameplay resumes.
            ShowCountdown(false);
        }
        // With FORCE_ADS at 300 the countdown begins past 295 seconds. showCount then stays set,
        // so later passes show the overlay again after a pause.
        if (!showCount && _forceCount > FORCE_ADS - 5.0f) {
            showCount = true;
            ShowCountdown(isgameplay);
        }
        if (_forceCount > FORCE_ADS - 5.0f && isgameplay) SetCountdown(FORCE_ADS - _forceCount);
        if (_forceCount > FORCE_ADS - 0.1f && isgameplay) {
            ShowCountdown(false);
            // Reset before the ad is asked for, whether or not one is ready, so a missed show
            // waits for a whole new count and does not retry on each frame.
            _forceCount = 0.0f;
            ShowInterstitialAd();
            Debug::Log("ShowForceInterstitial");
            // Also restarts the normal interstitial's cooldown, so ShowNormalInterstitial cannot
            // follow directly after a forced ad.
            _loopInterstitialTimer = 0.0f;
            // Without this release ShowForceInterstitial would keep returning early and no further
            // cycle would start.
            crunning = false;
            // The next cycle starts on the next frame's loop step.
            co_return;
        }
        co_await NextFrame();
    }
}

// --- banner --------------------------------------------------------------------------------------

void AdsContr::RequestBanner() {
    Debug::Log("RequestBanner ad.");
    if (_bannerView) DestroyBanner();
    AdNetwork* network = Sdk::ads();
    if (!network) return;
    _bannerView =
        network->CreateBanner(_adBannerId, AdsInfoSetting.topBanner ? AdPosition::Top : AdPosition::Bottom);
    Debug::Log("Register for banner ad events.");
    Ptr<AdsContr> self = this;
    // Handlers are added before LoadAd so that a quick answer is not missed. A loaded banner shows
    // itself through this one, without a separate call.
    _bannerView->OnBannerAdLoaded.Add([self] { OnMain(self, [](AdsContr& ads) { ads.ShowBanner(); }); });
    _bannerView->OnBannerAdLoadFailed.Add([self](AdError error) {
        Debug::LogError("Banner view failed to load an ad with error : " + error.ToString());
        OnMain(self, [](AdsContr&) { AdEvent(AdAction::FailedShow, AdKind::Banner, "Banner"); });
    });
    _bannerView->OnAdClicked.Add(
        [self] { OnMain(self, [](AdsContr&) { AdEvent(AdAction::Clicked, AdKind::Banner, "Banner"); }); });
    _bannerView->OnAdPaid.Add(
        [self](AdValue value) { OnMain(self, [value](AdsContr& ads) { ads.ReportRevenue(value); }); });
    Debug::Log("Loading banner ad.");
    _bannerView->LoadAd();
    if (auto* ga = Sdk::analytics()) ga->SubscribeAdImpressions(_adBannerId, *_bannerView);
}

void AdsContr::ShowBanner() {
    if (!_bannerView) {
        // With no banner yet, RequestAds creates one once the network is ready, and its loaded
        // handler comes back here to show it.
        RequestAds();
        return;
    }
    Debug::Log("Showing banner view.");
    _bannerView->Show();
    AdEvent(AdAction::Show, AdKind::Banner, "Banner");
}

void AdsContr::HideBanner() {
    if (!_bannerView) return;
    Debug::Log("Hiding banner view.");
    // Hiding keeps the loaded view, so ShowBanner can bring it back without a new request;
    // DestroyBanner gives it up.
    _bannerView->Hide();
}

void AdsContr::DestroyBanner() {
    if (!_bannerView) return;
    Debug::Log("Destroying banner view.");
    _bannerView->Destroy();
    _bannerView = nullptr;
}

// --- app open ------------------------------------------------------------------------------------

bool AdsContr::AppOpenAdIsReady() const {
    return _appOpenAd && _appOpenAd->CanShowAd();
}

void AdsContr::DestroyAppOpenAd() {
    if (!_appOpenAd) return;
    Debug::Log(Texts(AdFormat::AppOpen).destroy);
    _appOpenAd->Destroy();
    _appOpenAd = nullptr;
}

void AdsContr::ShowAppOpenAd() {
    // An ad past _expireTime takes the failure path even if the network would still show it, and
    // RequestAds then replaces it. Both outcomes are reported under the interstitial kind with the
    // placement "OpenApp".
    if (AppOpenAdIsReady() && std::chrono::system_clock::now() < _expireTime) {
        AdEvent(AdAction::Show, AdKind::Interstitial, "OpenApp");
        Debug::Log("Showing app open ad.");
        _appOpenAd->Show();
        return;
    }
    AdEvent(AdAction::FailedShow, AdKind::Interstitial, "OpenApp");
    Debug::LogError("App open ad is not ready yet.");
    RequestAds();
}

void AdsContr::OnAppStateChanged(AppState state) {
    Debug::Log(std::string("App State changed to : ") + AppStateName(state));
    // The slot is tested first so that returning to the app with no ad loaded does not send a
    // failed-show event.
    if (state == AppState::Foreground && _appOpenAd) ShowAppOpenAd();
}

// --- the rest ------------------------------------------------------------------------------------

std::string AdsContr::GetGAID() const {
    try {
        AndroidJavaClass player{std::string(DesktopBridges::kPlayerClass)};
        JavaValue activity = player.GetStatic("currentActivity");
        AndroidJavaClass client{std::string(DesktopBridges::kAdvertisingIdClass)};
        JavaValue info = client.CallStatic("getAdvertisingIdInfo", {activity});
        if (info.IsNull()) return "DEFAULT";
        std::string id = info.object().Call("getId").text();
        return id.empty() ? "none" : id;
    } catch (const AndroidJavaException& error) {
        Debug::LogError(std::string("GetGAID: ") + error.what());
        return "none";
    }
}

void AdsContr::ShowAdsDebug() {
    if (!IsDebug) return;
    if (AdNetwork* network = Sdk::ads()) network->OpenAdInspector([] {});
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
