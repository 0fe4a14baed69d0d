/*
 * Runs the ads controller in a test world and checks it through its logs, analytics events,
 * overlay and public fields. Most tests load the world, set a counter or timestamp directly to
 * skip a long wait, pump some frames and compare the outcome. Time limits are tested from both
 * sides, with one check just before and one just after. The last test steps the engine without
 * that control, so that the network's thread and the frames really overlap.
 */
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "AdsFixture.h"
#include "ads/QuorAdsBase.h"
#include "ads/ThreadedCallbackManager.h"
#include "data/WalletAds.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/ads/BannerAd.h"
#include "platform/sdk/ads/TestAdOverlay.h"
#include "platform/sdk/ads/TestAdPresenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace th::test {
namespace {

using RewardType = AdsContr::RewardType;

// The helpers dereference `ads`, which stays null until a test assigns it from LoadWorld, so they
// may be called only after that.
class AdsContrTest : public AdsFixture {
protected:
    GameObject* Overlay() const { return ads->countDown.get(); }
    std::string Seconds() const {
        // Children are found by index, so reordering the overlay's hierarchy breaks this helper
        // and Fill().
        return ads->countDown->transform()
            ->GetChild(1)
            ->GetChild(1)
            ->gameObject()
            ->GetComponent<Text>()
            ->text;
    }
    float Fill() const {
        return ads->countDown->transform()->GetChild(0)->gameObject()->GetComponent<Image>()->fillAmount();
    }
    // Forced-interstitial pacing of a playing player, the count set to just before `seconds`.
    void PlayingAt(float seconds) {
        AdsContr::FORCE_ADS = 300.0f;
        AdsContr::isgameplay = true;
        // One frame at 60 per second is taken off, so after the next Pump(1) the count stands at
        // `seconds`.
        ads->_forceCount = seconds - 1.0f / 60.0f;
    }

    std::vector<Json> RewardedEvents() const {
        std::vector<Json> rewarded;
        for (Json& event : Events("ads"))
            if (event["ad_type"] == "rewarded_video") rewarded.push_back(event);
        return rewarded;
    }

    AdsContr* ads = nullptr;
};

TEST_F(AdsContrTest, EveryRewardTypeHasItsPlacementText) {
    // Raw integers instead of enumerators pin the numeric values as well as the texts. The rows 0,
    // 12 and -1 cover values without a placement, which give an empty string.
    const std::vector<std::pair<int, std::string>> table = {
        {0, ""},         {1, "Get_Money"}, {2, "Double_Money"}, {3, "Upgrade"},
        {4, "Get_Skin"}, {5, "Revive"},    {6, "SkinProgress"}, {7, "Test"},
        {8, "GetItem"},  {9, "GetSpeed"},  {10, "GetVIP"},      {11, "ChangeCar"},
        {12, ""},        {-1, ""}};
    for (const auto& [value, text] : table)
        EXPECT_EQ(AdsContr::GetGAPlacementByRewardType(static_cast<RewardType>(value)), text) << value;
}

TEST_F(AdsContrTest, StartUpInitialisesTheNetworkLoadsEveryKindAndServesTheWallet) {
    ads = LoadWorld();
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(ads->MobileAdsIsInitialized);
    EXPECT_TRUE(logs.Contains("Adapter TestMediation.Network is Ready"));
    EXPECT_TRUE(logs.Contains("StartLoopInterstitial"));
    // Counts instead of searching, so a kind that is requested twice at start-up fails as well.
    for (const char* line : {"Loading rewarded ad.", "RequestBanner ad.", "Register for banner ad events.",
                             "Loading banner ad.", "Loading interstitial ad.", "Loading app open ad."})
        EXPECT_EQ(Count(line), 1) << line;
    EXPECT_TRUE(logs.Contains(
        "Rewarded ad loaded with response : TestMediation.Network response 1 for th-test-rewarded"));
    EXPECT_NE(Overlay(), nullptr);
    EXPECT_FALSE(Overlay()->activeSelf());
    EXPECT_EQ(WalletAds::current(), ads);
}

TEST_F(AdsContrTest, TheForcedInterstitialCountsDownItsLastFiveSecondsThenShowsOnce) {
    ads = LoadWorld();
    ASSERT_NE(ads, nullptr);
    // The countdown covers the last 5 of 300 seconds, so it begins at 295 and the overlay must
    // still be hidden here.
    PlayingAt(294.99f);
    Pump(1);
    EXPECT_FALSE(Overlay()->activeSelf());  // 294.99 s: not yet
    // One frame past the threshold, about 4.98 seconds remain, which round up to "5".
    PlayingAt(295.0f + 1.0f / 60.0f);
    Pump(1);
    ASSERT_TRUE(Overlay()->activeSelf());
    EXPECT_EQ(Seconds(), "5");
    std::vector<std::string> shown = {Seconds()};
    // Steps frame by frame and records only changes of the text. It stops at 299.88, short of the
    // trigger at 299.9, while the overlay is still up.
    while (ads->_forceCount < 299.88f) {
        Pump(1);
        if (Seconds() != shown.back()) shown.push_back(Seconds());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));

    // 2.5 seconds remain: rounded up the text is "3", and the fill is 2.5 / 5 = 0.5.
    PlayingAt(297.5f);
    Pump(1);
    EXPECT_EQ(Seconds(), "3");
    EXPECT_NEAR(Fill(), 0.5f, 1e-3f);

    PlayingAt(299.89f);  // not past 299.9 s yet
    Pump(1);
    EXPECT_EQ(Count("ShowForceInterstitial"), 0);
    // This frame takes the count from 299.89 to about 299.907, past the trigger.
    Pump(1);
    EXPECT_EQ(Count("Showing interstitial ad."), 1);
    EXPECT_EQ(Count("ShowForceInterstitial"), 1);
    EXPECT_FALSE(Overlay()->activeSelf());
    ASSERT_NE(TestAdPresenter::current(), nullptr);
    EXPECT_EQ(TestAdPresenter::current()->creative().format, AdFormat::Interstitial);

    // One trigger, one show: the count starts again and keeps counting from there.
    EXPECT_LT(ads->_forceCount, 0.05f);
    PumpSeconds(10.0f);
    EXPECT_EQ(Count("ShowForceInterstitial"), 1);
    EXPECT_NEAR(ads->_forceCount, 10.0f, 0.05f);
    EXPECT_TRUE(ads->crunning);
}

TEST_F(AdsContrTest, LeavingGameplayHidesTheCountdownAndFreezesTheCount) {
    ads = LoadWorld();
    ASSERT_NE(ads, nullptr);
    PlayingAt(297.0f);
    Pump(1);
    ASSERT_TRUE(Overlay()->activeSelf());
    // Leaving keeps the count instead of clearing it, so turning isgameplay back on resumes the
    // same countdown from about 297.
    AdsContr::HomeEnd();
    float frozen = ads->_forceCount;
    PumpSeconds(5.0f);
    EXPECT_FALSE(Overlay()->activeSelf());
    // Exact equality is right here, since a frozen count has nothing added to it.
    EXPECT_EQ(ads->_forceCount, frozen);
    EXPECT_EQ(Count("ShowForceInterstitial"), 0);
    AdsContr::isgameplay = true;
    Pump(1);
    EXPECT_TRUE(Overlay()->activeSelf());
    EXPECT_GT(ads->_forceCount, frozen);
}

TEST_F(AdsContrTest, ARewardedAdShowsCountsDownAndPaysOnTheMainThreadRestartingTheForcedWait) {
    ads = LoadWorld();
    ASSERT_NE(ads, nullptr);
    // Starting at 200 makes the later check for a count below 0.5 meaningful: only a restart can
    // bring it there.
    PlayingAt(200.0f);
    Pump(1);
    int paid = 0;
    std::thread::id paidOn;
    // As the ending screen's double-reward button asks for it: through the wallet's ads.
    ASSERT_EQ(WalletAds::current(), ads);
    WalletAds::current()->ShowRewardedAd(static_cast<int32_t>(RewardType::DoubleMoney), [&] {
        ++paid;
        paidOn = std::this_thread::get_id();
    });
    EXPECT_TRUE(logs.Contains("Showing rewarded ad.th-test-rewarded"));
    TestAdOverlay* shown = TestAdPresenter::current();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->countdown->text, "Reward in 5");
    // With 4.9 of 5 seconds gone, the remaining 0.1 rounds up to "1" and nothing is paid yet. The
    // next 0.2 seconds cross the limit.
    PumpSeconds(4.9f);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(shown->countdown->text, "Reward in 1");
    PumpSeconds(0.2f);
    EXPECT_TRUE(logs.Contains("Rewarded ad granted a reward: 1 Reward"));
    // The reward reaches the controller through the main-thread queue, so frames have to run
    // before the callback is counted.
    Pump(2);
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(paidOn == std::this_thread::get_id());
    EXPECT_LT(ads->_forceCount, 0.5f);  // the forced interstitial waits a full FORCE_ADS again

    shown->closeButton->Press();
    Pump(2);
    EXPECT_TRUE(logs.Contains("Rewarded ad full screen content closed."));
    // The ad that was shown is used up, and its replacement is not loaded yet.
    EXPECT_FALSE(ads->RewardedAdsIsReady());
    PumpSeconds(5.1f);  // the next one loads five seconds after the close
    EXPECT_TRUE(ads->RewardedAdsIsReady());
    // Checked again after the close and the reload, because neither may pay a second time.
    EXPECT_EQ(paid, 1);

    std::vector<Json> shows = RewardedEvents();
    ASSERT_FALSE(shows.empty());
    EXPECT_EQ(shows[0]["action"], "show");
    EXPECT_EQ(shows[0]["ad_type"], "rewarded_video");
    EXPECT_EQ(shows[0]["ad_placement"], "Double_Money");
    // The paid impression went to the revenue bridge, labelled as micro-dollars.
    std::vector<Json> bridged = Events("track_bridge");
    ASSERT_EQ(bridged.size(), 2u);  // the banner's and the rewarded ad's
    EXPECT_EQ(bridged[1]["adUnitId"], "com.Borin.Casavel");
    EXPECT_EQ(bridged[1]["adPlacementId"], "none");
    // In micro-dollars, 12500 is 0.0125 dollars.
    EXPECT_EQ(bridged[1]["revenue"], 12500);
    EXPECT_EQ(bridged[1]["currency"], "Micro_USD");
    EXPECT_EQ(Count("Harvoll.TrackAdExposeRevenue"), 2);
}

TEST_F(AdsContrTest, NoRewardedAdMeansNoRewardAFailedShowEventAndAReload) {
    TestAdSettings settings = Settings();
    // A fill rate of zero makes every rewarded load fail, so the show request finds no ad.
    settings.rewarded.fillRate = 0.0f;
    InstallSdk(settings, "");
    ads = LoadWorld(false);
    PumpSeconds(0.2f);
    int paid = 0;
    ads->ShowRewardedAd(RewardType::GetSkin, [&] { ++paid; });
    PumpSeconds(6.0f);
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(logs.Contains("Rewarded ad is not ready yet."));
    EXPECT_TRUE(logs.Contains("Rewarded ad failed to load an ad with error : Code: 3, Message: No fill."));
    // One request from start-up and one reload, both within the 6.2 seconds pumped.
    EXPECT_EQ(network->loadRequests(AdFormat::Rewarded), 2);
    std::vector<Json> events = RewardedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["action"], "failed_show");
    EXPECT_EQ(events[0]["ad_placement"], "Get_Skin");
}

TEST_F(AdsContrTest, RemoteValuesAreParsedStrictlyKeyByKey) {
    struct Case {
        const char* config;
        float interBefore;
        float inter;
        int startLevel;
        float afk;
        float force;
        const char* error;  // logged when a key fails, else empty
    };
    // INTER_ADS accepts a fraction, while FORCE_ADS and AFK_ADS take whole numbers only. A key
    // that fails keeps its old value and does not undo one already applied: in the third row
    // INTER_ADS becomes 20 although AFK_ADS is rejected.
    const Case cases[] = {
        {R"({"INTER_ADS": "45.5"})", 30.0f, 45.5f, 3, 30.0f, 300.0f, ""},
        {R"({"FORCE_ADS": "45.5"})", 30.0f, 30.0f, 3, 30.0f, 300.0f,
         "remote value FORCE_ADS '45.5' is not a whole number"},
        {R"({"INTER_ADS": "20", "AFK_ADS": "soon"})", 30.0f, 20.0f, 3, 30.0f, 300.0f,
         "remote value AFK_ADS 'soon' is not a whole number"},
        {R"({})", 45.5f, 45.0f, 3, 30.0f, 300.0f, ""},  // an absent key takes the truncated current value
        {R"({"START_ADS_LV": "5", "AFK_ADS": "12", "FORCE_ADS": "120"})", 30.0f, 30.0f, 5, 12.0f, 120.0f, ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(folder.Write(LocalAnalytics::kRemoteConfigFile, c.config));
        InstallSdk(Settings(), "");
        analytics->Initialize();
        // These values are static and outlive a row, so each row sets all four before the update.
        AdsContr::INTER_ADS = c.interBefore;
        AdsContr::START_ADS_LV = 3;
        AdsContr::AFK_ADS = 30.0f;
        AdsContr::FORCE_ADS = 300.0f;
        // Cleared after Initialize, so the error list compared below holds only what the update
        // logged.
        logs.Clear();
        AdsContr::OnRemoteConfigUpdated();
        EXPECT_EQ(AdsContr::INTER_ADS, c.inter) << c.config;
        EXPECT_EQ(AdsContr::START_ADS_LV, c.startLevel) << c.config;
        EXPECT_EQ(AdsContr::AFK_ADS, c.afk) << c.config;
        EXPECT_EQ(AdsContr::FORCE_ADS, c.force) << c.config;
        if (*c.error) {
            EXPECT_EQ(logs.messages(LogLevel::Error), std::vector<std::string>{c.error}) << c.config;
        } else {
            EXPECT_TRUE(logs.messages(LogLevel::Error).empty()) << c.config;
        }
    }
    // The log is cleared for each row, so these lines come from the last one: interval 30 with
    // start level 5, then 12 with 120.
    EXPECT_TRUE(logs.Contains("30_5"));
    EXPECT_TRUE(logs.Contains("12_120"));
}

TEST_F(AdsContrTest, TheBannerGoesToTheTopWhenTheSettingsSaySo) {
    for (bool top : {false, true}) {
        Restart();
        // Set after the restart and before the world loads, so the setting is in place when the
        // banner is created.
        QuorAdsBase::Setting()->topBanner = top;
        ads = LoadWorld(false);
        ASSERT_NE(ads, nullptr);
        // Waits for at most 20 frames; a banner that does not load fails the next assertion
        // instead of hanging the test.
        for (int i = 0; i < 20 && !ads->BannerIsReady(); ++i)
            Pump(1);
        ASSERT_TRUE(ads->BannerIsReady());
        EXPECT_EQ(ads->_bannerView->position(), top ? AdPosition::Top : AdPosition::Bottom);
        Pump(2);
        EXPECT_TRUE(ads->_bannerView->visible());
        EXPECT_TRUE(logs.Contains("Showing banner view."));
    }
}

TEST_F(AdsContrTest, BackInTheForegroundAnAppOpenAdShowsUntilItIsFourHoursOld) {
    using namespace std::chrono;
    for (int hoursAgo : {3, 5}) {
        Restart();
        ads = LoadWorld();
        ASSERT_NE(ads, nullptr);
        // Makes the ad look loaded `hoursAgo` hours ago. With a four-hour limit, 3 leaves it one
        // hour to live and 5 puts its expiry one hour in the past.
        ads->_expireTime = system_clock::now() + ads->TIMEOUT - hours(hoursAgo);
        int loadsBefore = network->loadRequests(AdFormat::AppOpen);
        logs.Clear();
        // Both changes are sent before a frame runs; the two pumped frames then have to handle
        // them in order, Background first.
        Engine::SendApplicationPause(true);
        Engine::SendApplicationPause(false);
        Pump(2);
        EXPECT_EQ(logs.messages().front(), "App State changed to : Background") << hoursAgo;
        EXPECT_TRUE(logs.Contains("App State changed to : Foreground")) << hoursAgo;
        if (hoursAgo == 3) {
            EXPECT_TRUE(logs.Contains("Showing app open ad."));
            ASSERT_NE(TestAdPresenter::current(), nullptr);
            EXPECT_EQ(TestAdPresenter::current()->creative().format, AdFormat::AppOpen);
        } else {
            EXPECT_TRUE(logs.Contains("App open ad is not ready yet."));
            EXPECT_EQ(TestAdPresenter::current(), nullptr);
            EXPECT_EQ(network->loadRequests(AdFormat::AppOpen), loadsBefore + 1);  // replaced
            EXPECT_TRUE(ads->AppOpenAdIsReady());
        }
    }
}

TEST_F(AdsContrTest, EverySceneLoadButLoadingShowsTheBannerFiveSecondsLater) {
    ads = LoadWorld();
    ASSERT_NE(ads, nullptr);
    // Runs past the five-second delay of the first load, whose banner would otherwise be counted
    // for the first scene below.
    PumpSeconds(6.0f);  // the world's own load
    for (const char* scene : {"scenes/loading", "scenes/Other"}) {
        logs.Clear();
        SceneManager::LoadScene(scene, LoadSceneMode::Additive);
        // The checks at 4.9 and 5.1 seconds enclose the five-second delay. The loading scene must
        // show no banner at either.
        PumpSeconds(4.9f);
        EXPECT_EQ(Count("Showing banner view."), 0) << scene;
        PumpSeconds(0.2f);
        EXPECT_EQ(Count("Showing banner view."), std::string(scene) == "scenes/loading" ? 0 : 1) << scene;
    }
}

TEST_F(AdsContrTest, TheAdvertisingIdIsNoneWhenEmptyAndDefaultWhenTheServiceHasNoAnswer) {
    ads = LoadWorld(false);
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->GetGAID(), "none");
    InstallSdk(Settings(), "38400000-8cf0-11bd-b23e-10b96e40000d");
    EXPECT_EQ(ads->GetGAID(), "38400000-8cf0-11bd-b23e-10b96e40000d");

    // Answers each call with an empty value, which acts as a service that is registered but has no
    // answer.
    struct NoInfo : JavaInstance {
        JavaValue Call(std::string_view, const std::vector<JavaValue>&) override { return {}; }
    };
    AndroidBridge::RegisterClass(std::string(DesktopBridges::kAdvertisingIdClass),
                                 std::make_shared<NoInfo>());
    EXPECT_EQ(ads->GetGAID(), "DEFAULT");
    // With no class registered at all the result is "none" again, unlike the "DEFAULT" of a
    // service without an answer.
    AndroidBridge::Clear();
    EXPECT_EQ(ads->GetGAID(), "none");
}

TEST_F(AdsContrTest, AMissingTrackingBridgeClassIsLoggedAndTheAdsStillWork) {
    struct Other : JavaInstance {
        JavaValue Call(std::string_view, const std::vector<JavaValue>&) override { return {}; }
    };
    AndroidBridge::Clear();
    // The bridge then holds one class, but not the tracking one, so the lookup fails with
    // ClassNotFoundException.
    AndroidBridge::RegisterClass("com.example.Unrelated", std::make_shared<Other>());
    ads = LoadWorld();
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(
        logs.Contains("TrackBridge.Init failed: java.lang.ClassNotFoundException: "
                      "com.vanto.track.bridge.MotraTrackBridge"));
    // The failed lookup must not leave a class handle open.
    EXPECT_EQ(AndroidBridge::openClassHandles(), 0u);
    EXPECT_TRUE(ads->RewardedAdsIsReady());
}

}  // namespace
}  // namespace th::test

namespace th::test {
namespace {

// Frames run without waiting for the network, as in the game, while ads load, show, pay and close
// again and again: the network's thread reaches the controller only through the main-thread queue
// (the ThreadSanitizer run of this binary checks it).
TEST_F(AdsFixture, AdsCycleWhileFramesRunBesideTheNetworksThread) {
    TestAdSettings settings = Settings();
    // Short latencies and display times let several full cycles fit well inside the deadline.
    for (TestAdUnitSettings* unit :
         {&settings.banner, &settings.interstitial, &settings.rewarded, &settings.appOpen})
        unit->latencyMs = 2;
    settings.rewardSeconds = 0.1f;
    settings.closeSeconds = 0.05f;
    InstallSdk(settings, "");
    SceneManager::LoadScene("scenes/AdsWorld");
    Frames(1);
    AdsContr* ads = AdsContr::INSTANCE.get();
    ASSERT_NE(ads, nullptr);
    int rewards = 0;
    int interstitials = 0;
    // Limits the loop in real time: if a cycle stalls, the loop ends and the counts below fail.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((rewards < 3 || interstitials < 3) && std::chrono::steady_clock::now() < deadline) {
        Engine::Step();
        // Takes at most one action per frame. An ad on screen is closed once it allows that, and a
        // new one is requested only when none is showing, rewarded ads first.
        if (TestAdOverlay* shown = TestAdPresenter::current()) {
            if (shown->closable()) shown->Close();
        } else if (ads->RewardedAdsIsReady() && rewards < 3) {
            ads->ShowRewardedAd(AdsContr::RewardType::Test, [&] { ++rewards; });
        } else if (ads->InterstitialAdIsReady() && interstitials < 3) {
            ads->ShowInterstitialAd();
            // Counted when requested, whereas a reward counts only when its callback runs; the
            // closing log lines checked at the end confirm that the interstitials really appeared.
            ++interstitials;
        }
        // A short pause between frames gives the network's thread time to run beside them.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Lets callbacks still in the queue run before the totals are compared.
    Pump(3);
    EXPECT_EQ(rewards, 3);
    EXPECT_EQ(interstitials, 3);
    EXPECT_GE(Count("Interstitial ad full screen content closed."), 3);
}

}  // namespace
}  // namespace th::test
