/*
 * Tests the simulated ad network: its loads, its full-screen and banner ads, and the settings that
 * steer them. Requests are answered on the network's own thread, while the overlays are drawn and
 * counted down by engine frames on the test's thread. A test therefore alternates between running
 * frames and calling WaitIdle, which lets the answers arrive before anything is compared. Ad
 * callbacks go into one thread-safe SdkEvents list, and its order is what most tests check.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "SdkTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputInjector.h"
#include "platform/sdk/SdkThread.h"
#include "platform/sdk/ads/TestAdNetwork.h"
#include "platform/sdk/ads/TestAdOverlay.h"
#include "platform/sdk/ads/TestAdPresenter.h"
#include "platform/sdk/ads/TestBannerAd.h"
#include "platform/sdk/ads/TestFullScreenAd.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace th::test {
namespace {

class TestAdNetworkTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        TestAdSettings settings;
        // Zero latency for initialisation and for the four ad units keeps the tests fast. A test
        // that needs a delay or a failure builds its own settings and calls Use.
        settings.initLatencyMs = 0;
        for (TestAdUnitSettings* unit :
             {&settings.banner, &settings.interstitial, &settings.rewarded, &settings.appOpen})
            unit->latencyMs = 0;
        Use(settings);
    }
    void TearDown() override {
        // The network goes before the engine that its overlays are drawn in.
        network.reset();
        EngineFixture::TearDown();
    }
    // Replaces the fixture's network but keeps the events list, so entries from an earlier network
    // stay in it.
    void Use(const TestAdSettings& settings) { network = std::make_shared<TestAdNetwork>(settings); }

    // Loads one ad and waits for the network's answer.
    std::shared_ptr<FullScreenAd> LoadNow(AdFormat format, std::string* error = nullptr) {
        std::shared_ptr<FullScreenAd> loaded;
        // The callback writes to locals of this function by reference, so the function must not
        // return before WaitIdle has let the answer in.
        network->Load(format, "unit-" + std::to_string(static_cast<int>(format)),
                      [&](std::shared_ptr<FullScreenAd> ad, const AdError* e) {
                          loaded = ad;
                          // The message is copied at once, because the error is only passed as a
                          // pointer for the callback.
                          if (e && error) *error = e->message;
                      });
        network->WaitIdle();
        return loaded;
    }
    void Listen(FullScreenAd& ad) {
        ad.OnAdFullScreenContentOpened.Add([this] { events.Add("opened"); });
        ad.OnAdImpressionRecorded.Add([this] { events.Add("impression"); });
        ad.OnAdPaid.Add(
            [this](AdValue v) { events.Add("paid " + std::to_string(v.Value) + " " + v.CurrencyCode); });
        ad.OnAdClicked.Add([this] { events.Add("clicked"); });
        ad.OnAdFullScreenContentClosed.Add([this] { events.Add("closed"); });
        ad.OnAdFullScreenContentFailed.Add([this](AdError e) { events.Add("failed " + e.message); });
    }
    // Real seconds of frames at 60 fps, then the network's answers to them.
    void Seconds(float seconds) {
        // Adding 0.5 rounds to the nearest frame: 2.5 seconds gives 150 frames, and 1/60 of a
        // second gives one even if the product falls slightly short of 1.
        Frames(static_cast<int>(seconds * 60.0f + 0.5f));
        network->WaitIdle();
    }

    std::shared_ptr<TestAdNetwork> network;
    SdkEvents events;
};

TEST_F(TestAdNetworkTest, InitialisationAndLoadsAnswerOnTheNetworksOwnThreadAfterTheirLatency) {
    TestAdSettings settings;
    settings.initLatencyMs = 0;
    settings.rewarded.latencyMs = 40;
    // Replaces the zero-latency network from SetUp, because this test measures a 40 ms delay.
    Use(settings);
    network->Initialize([this](std::vector<AdapterStatus> statuses) {
        for (auto& s : statuses)
            events.Add(s.name + " " + s.state);
    });
    // Taken before Load is called, so the measured time cannot come out shorter than the latency
    // the network kept.
    auto asked = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point answered;
    network->Load(AdFormat::Rewarded, "th-test-rewarded",
                  [&](std::shared_ptr<FullScreenAd> ad, const AdError*) {
                      answered = std::chrono::steady_clock::now();
                      events.Add(ad ? ad->adUnitId() : "no ad");
                  });
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    // After this the answer has been delivered, so answered can be read on this thread.
    network->WaitIdle();
    // Initialisation has no latency and reports both adapters before the rewarded ad arrives 40 ms
    // later.
    EXPECT_EQ(events.list(), (std::vector<std::string>{"TestMediation.Network Ready",
                                                       "TestMediation.Backfill Ready", "th-test-rewarded"}));
    EXPECT_TRUE(events.allOffMain());
    EXPECT_GE(answered - asked, std::chrono::milliseconds(40));
}

TEST_F(TestAdNetworkTest, FillRateAndInjectedFailuresDecideTheLoads) {
    struct Case {
        const char* name;
        float fillRate;
        int failLoads;
        std::vector<std::string> expected;  // per load: "ad" or the error
    };
    // The fill rates are 1 and 0, never a value between, so the outcome does not depend on chance.
    // The failure count is used up first: with 2, the third load succeeds.
    const Case cases[] = {
        {"always fills", 1.0f, 0, {"ad", "ad", "ad"}},
        {"never fills", 0.0f, 0, {"No fill.", "No fill.", "No fill."}},
        {"two failures, then ads", 1.0f, 2, {"Network error.", "Network error.", "ad"}},
    };
    for (const Case& c : cases) {
        TestAdSettings settings;
        settings.interstitial.latencyMs = 0;
        settings.interstitial.fillRate = c.fillRate;
        settings.interstitial.failLoads = c.failLoads;
        // A new network for each case restarts both the remaining failures and the request count.
        Use(settings);
        std::vector<std::string> got;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            std::string error;
            got.push_back(LoadNow(AdFormat::Interstitial, &error) ? "ad" : error);
        }
        EXPECT_EQ(got, c.expected) << c.name;
        // Failed loads count as requests too.
        EXPECT_EQ(network->loadRequests(AdFormat::Interstitial), 3) << c.name;
    }
}

TEST_F(TestAdNetworkTest, ARewardedAdCountsDownGrantsItsRewardOnceAndThenCloses) {
    auto ad = LoadNow(AdFormat::Rewarded);
    ASSERT_TRUE(ad);
    Listen(*ad);
    int rewards = 0;
    // Showing takes a callback for the reward, apart from the ad's own events. The counter proves
    // that it runs once, and the list shows where it falls in the order.
    ad->Show([&](Reward r) {
        ++rewards;
        events.Add("reward " + r.Type);
    });
    network->WaitIdle();
    // The ad counts as used from the moment it is shown, not only after it closes.
    EXPECT_FALSE(ad->CanShowAd());
    TestAdOverlay* overlay = TestAdPresenter::current();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->countdown->text, "Reward in 5");
    EXPECT_FALSE(overlay->closeButton->gameObject()->activeSelf());
    EXPECT_EQ(events.list(), (std::vector<std::string>{"opened", "impression", "paid 12500 USD"}));

    overlay->closeButton->Press();  // hidden: the player cannot leave early with the reward
    // Half of the default five seconds. The 2.5 seconds left are shown rounded up as 3, and the
    // bar stands at 2.5 / 5 = 0.5.
    Seconds(2.5f);
    EXPECT_EQ(overlay->countdown->text, "Reward in 3");
    EXPECT_NEAR(overlay->progress->fillAmount(), 0.5f, 0.01f);
    EXPECT_EQ(rewards, 0);

    // 5.1 seconds in total, just past the end of the countdown, so the reward is due and the close
    // button appears.
    Seconds(2.6f);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(overlay->closeButton->gameObject()->activeSelf());
    // A tap on the ad reports a click but leaves the overlay open, so the close button still works
    // after it.
    overlay->adButton->Press();
    overlay->closeButton->Press();
    // A few frames let the overlay go away and the closing event reach the list.
    Seconds(0.1f);
    EXPECT_EQ(TestAdPresenter::current(), nullptr);
    // Closing the ad must not grant the reward a second time.
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(events.list(), (std::vector<std::string>{"opened", "impression", "paid 12500 USD",
                                                       "reward Reward", "clicked", "closed"}));
    EXPECT_TRUE(events.allOffMain());

    ad->Show();  // an ad shows once
    // The refusal also arrives as an event, so it has to be waited for like any other answer.
    network->WaitIdle();
    EXPECT_EQ(events.list().back(), "failed The ad has already been used or destroyed.");
}

TEST_F(TestAdNetworkTest, AnInterstitialOffersItsCloseButtonAfterAMomentAndAFailingShowSaysSo) {
    auto ad = LoadNow(AdFormat::Interstitial);
    ASSERT_TRUE(ad);
    Listen(*ad);
    ad->Show();
    // The overlay exists as soon as Show returns, without a frame in between.
    TestAdOverlay* overlay = TestAdPresenter::current();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->title->text, "Test Ad · Interstitial");
    EXPECT_FALSE(overlay->closable());
    Seconds(1.1f);
    EXPECT_TRUE(overlay->closable());
    // Calls Close directly; the path through a real touch has its own test below.
    overlay->Close();
    Seconds(0.1f);
    EXPECT_EQ(events.list().back(), "closed");

    TestAdSettings settings;
    settings.appOpen.latencyMs = 0;
    // The load succeeds and only the show fails, so the error must come from the ad and not from
    // the load callback.
    settings.appOpen.failShow = true;
    Use(settings);
    auto failing = LoadNow(AdFormat::AppOpen);
    ASSERT_TRUE(failing);
    Listen(*failing);
    failing->Show();
    network->WaitIdle();
    // A failed show leaves no overlay behind that would cover the game.
    EXPECT_EQ(TestAdPresenter::current(), nullptr);
    EXPECT_EQ(events.list().back(), "failed Test ad failed to show.");
}

TEST_F(TestAdNetworkTest, ThePlayerTapsTheAdAndThenItsCloseButton) {
    // Touches reach the buttons through an EventSystem, which this test has to create itself.
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    auto ad = LoadNow(AdFormat::Interstitial);
    ASSERT_TRUE(ad);
    Listen(*ad);
    ad->Show();
    // Down and up fall in separate frames so that the press is seen before the release. The last
    // call runs one more frame and waits for the events it caused.
    auto tap = [this](Vector2 at) {
        InputInjector::TouchDown(0, at);
        Frames(1);
        InputInjector::TouchUp(0, at);
        Seconds(1.0f / 60.0f);
    };
    // The y axis points up, so 55 pixels below the top of a 960-pixel screen is y = 905.
    Vector2 closeButton(495.0f, 960.0f - 55.0f);  // top right, screen pixels from the bottom left
    tap(closeButton);                             // not there yet
    tap({270.0f, 480.0f});                        // the ad itself
    // Gives the close button time to appear; the same touch that did nothing before now closes the
    // ad.
    Seconds(1.0f);
    tap(closeButton);
    // There is one "clicked" and it comes before "closed", so the early tap on the button's place
    // neither closed the ad nor counted as a click.
    EXPECT_EQ(events.list(),
              (std::vector<std::string>{"opened", "impression", "paid 12500 USD", "clicked", "closed"}));
    EXPECT_EQ(TestAdPresenter::current(), nullptr);
}

TEST_F(TestAdNetworkTest, ABannerIsAStripAtTheTopOrBottomThatShowsWhenLoaded) {
    for (AdPosition position : {AdPosition::Top, AdPosition::Bottom}) {
        auto banner = network->CreateBanner("th-test-banner", position);
        banner->OnBannerAdLoaded.Add([this] { events.Add("loaded"); });
        banner->OnAdPaid.Add([this](AdValue v) { events.Add("paid " + std::to_string(v.Value)); });
        banner->LoadAd();
        network->WaitIdle();
        EXPECT_FALSE(banner->visible());  // drawn on the main thread, at the next frame
        Frames(1);
        // The payment is reported once the banner is on screen, so the answers are waited for
        // again after the frame.
        network->WaitIdle();
        ASSERT_TRUE(banner->visible());
        // The network hands out the general banner type, and the cast reaches the test overlay
        // behind it.
        auto* overlay = static_cast<TestBannerAd*>(banner.get())->overlay();
        // Anchors run from 0 at the bottom to 1 at the top. With both anchors and the pivot on the
        // same edge, the strip stays against that edge and extends inwards.
        float edge = position == AdPosition::Top ? 1.0f : 0.0f;
        EXPECT_EQ(overlay->frame->anchorMin().y, edge);
        EXPECT_EQ(overlay->frame->anchorMax().y, edge);
        EXPECT_EQ(overlay->frame->pivot().y, edge);
        banner->Hide();
        EXPECT_FALSE(banner->visible());
        banner->Show();
        EXPECT_TRUE(banner->visible());
        banner->Destroy();
        Frames(1);
        EXPECT_FALSE(banner->visible());
    }
    // One "loaded" and one "paid" per banner: hiding it and showing it again does not pay a second
    // time.
    EXPECT_EQ(events.list(), (std::vector<std::string>{"loaded", "paid 12500", "loaded", "paid 12500"}));
}

TEST_F(TestAdNetworkTest, SettingsComeFromJsonAndAnUnreadableFileGivesTheDefaults) {
    // Keys in the text replace their defaults one by one, so the interstitial unit, which is not
    // mentioned, keeps its fill rate of 1.
    TestAdSettings read = TestAdNetwork::ParseSettings(
        R"({"rewardSeconds": 3, "rewarded": {"fillRate": 0.5, "paidMicros": 7000, "currency": "EUR"}})");
    EXPECT_EQ(read.rewardSeconds, 3.0f);
    EXPECT_EQ(read.rewarded.fillRate, 0.5f);
    EXPECT_EQ(read.rewarded.paidMicros, 7000);
    EXPECT_EQ(read.rewarded.currency, "EUR");
    EXPECT_EQ(read.interstitial.fillRate, 1.0f);
    // Broken JSON gives usable default settings instead of an exception.
    TestAdSettings fallback = TestAdNetwork::ParseSettings("{not json");
    EXPECT_EQ(fallback.rewarded.fillRate, 1.0f);
    EXPECT_EQ(fallback.rewardSeconds, 5.0f);
}

}  // namespace
}  // namespace th::test
