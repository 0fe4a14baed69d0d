#include <string>
#include <vector>

#include "AdsFixture.h"
#include "ads/QuorAnalyticsManager.h"
#include "ads/QuorGA.h"
#include "ads/TrackBridge.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/Reachability.h"
#include "platform/storage/PlayerPrefs.h"

namespace th::test {
namespace {

class QuorGATest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        // Must follow the base SetUp, which creates the service; before it the pointer is still
        // null.
        analytics->Initialize();
    }
    void TearDown() override {
        // The override is static and would outlive the test, so it is lifted here for whichever
        // test runs next in the process.
        Reachability::SetForTesting(std::nullopt);
        AdsFixture::TearDown();
    }
};

TEST_F(QuorGATest, ALevelsCompletionScoresTheWholeSecondsSinceItsStart) {
    QuorGA::ProgressStart(7);
    Engine::Step(83.6);
    QuorGA::ProgressComplete(7);
    Engine::Step(2.0);
    QuorGA::ProgressFail(8);  // counted from the last progression event
    EXPECT_EQ(logs.messages(), (std::vector<std::string>{"Level7 Start", "Level7 Complete", "Level8 Fail"}));
    std::vector<Json> events = Events("progression");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["event_id"], "Start:Level7");
    EXPECT_FALSE(events[0].contains("score"));
    EXPECT_EQ(events[1]["event_id"], "Complete:Level7:Time");
    EXPECT_EQ(events[1]["score"], 83);
    EXPECT_EQ(events[2]["event_id"], "Fail:Level8:Time");
    // The fraction is cut off, not rounded: 83.6 s scores 83. Level 8 was never started, so its
    // failure counts the 2.0 s since level 7's completion rather than the whole run.
    EXPECT_EQ(events[2]["score"], 2);
    // The stored play time keeps the fractions the scores drop: 85.6 s here, against 83 + 2 = 85.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("PlaytimeGA"), static_cast<float>(83.6 + 2.0));
}

TEST_F(QuorGATest, DesignEventsJoinTheirTextsWithColons) {
    QuorGA::IndependentEventRecord("A");
    QuorGA::IndependentEventRecord("A", "B", "C");
    QuorGA::IndependentEventRecord("A", "B", "C", "D", "E", 2.5f);
    QuorGA::IndependentEventRecord("A", 7.0f);
    std::vector<Json> events = Events("design");
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0]["event_id"], "A");
    EXPECT_EQ(events[1]["event_id"], "A:B:C");
    // An event recorded without a number has no value key at all, which a reader can tell apart
    // from a value of zero.
    EXPECT_FALSE(events[1].contains("value"));
    EXPECT_EQ(events[2]["event_id"], "A:B:C:D:E");
    EXPECT_EQ(events[2]["value"], 2.5);
    EXPECT_EQ(events[3]["value"], 7.0);
}

TEST_F(QuorGATest, CurrencyAndItemFlowsAreResourceEventsWithTheirMemberNames) {
    QuorGA::CurrencyIncrease(Currency::Diamond, 20.0f, Reason::VideoReward, "x");
    QuorGA::CurrencyDecrease(Currency::Coin, 2.5f, "shop", "sofa");
    QuorGA::ItemIncrease(GameItem::Item011, 1.0f, Reason::TreasureReward, "chest");
    QuorGA::ItemDecrease(GameItem::Item001, 3.0f, static_cast<Reason>(42), "");
    // Amounts are written without trailing zeros, so 20.0 gives "20" while 2.5 keeps its fraction.
    EXPECT_EQ(logs.messages(),
              (std::vector<std::string>{"Diamond+20", "Coin-2.5", "Item011+1", "Item001-3"}));
    std::vector<Json> events = Events("resource");
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0]["flow"], "Source");
    EXPECT_EQ(events[0]["currency"], "Diamond");
    EXPECT_EQ(events[0]["amount"], 20.0);
    EXPECT_EQ(events[0]["item_type"], "VideoReward");
    EXPECT_EQ(events[0]["item_id"], "x");
    EXPECT_EQ(events[1]["flow"], "Sink");
    EXPECT_EQ(events[1]["item_type"], "shop");
    EXPECT_EQ(events[3]["item_type"], "42");  // a value without a member name goes as its number
    EXPECT_EQ(QuorGA::CurrencyEnumToString(static_cast<Currency>(9)), "9");
}

TEST_F(QuorGATest, TheManagerReportsTheNetworkAndEndsThePlayPeriodWithItsPlayTime) {
    Reachability::SetForTesting(NetworkReachability::ReachableViaLocalAreaNetwork);
    GameObject::Create("QuorAnalyticsManager")->AddComponent<QuorAnalyticsManager>();
    Frames(1);
    EXPECT_TRUE(logs.Contains("Wi-Fi"));
    // The frame run above already took 1/60 s, so it is subtracted to bring the play time to 125.9
    // s, which is reported as the whole number 125.
    Engine::Step(125.9 - 1.0 / 60.0);
    Engine::SendApplicationPause(true);
    Engine::SendApplicationPause(false);
    std::vector<Json> design = Events("design");
    ASSERT_EQ(design.size(), 3u);
    EXPECT_EQ(design[0]["event_id"], "Wi-Fi");
    EXPECT_EQ(design[1]["event_id"], "TimeStamp");
    EXPECT_EQ(design[2]["event_id"], "Playtime");
    EXPECT_EQ(design[2]["value"], 125.0);
    EXPECT_EQ(Events("session_end").size(), 1u);
    EXPECT_EQ(Events("user").size(), 2u);  // started at creation, and again back in the foreground

    const std::vector<std::pair<NetworkReachability, std::string>> conditions = {
        {NetworkReachability::NotReachable, "NoInternet"},
        {NetworkReachability::ReachableViaCarrierDataNetwork, "CellularData"}};
    for (const auto& [reachability, name] : conditions) {
        // The state is changed between calls, so WebCondition has to read it afresh each time;
        // back() picks the event just written from those piled up before it.
        Reachability::SetForTesting(reachability);
        QuorGA::WebCondition();
        EXPECT_EQ(Events("design").back()["event_id"], name);
    }
}

TEST_F(QuorGATest, TheRevenueBridgeLabelsUsdAsMicroDollarsAndIsSilentWithoutABridge) {
    TrackBridge::Init();
    ASSERT_TRUE(TrackBridge::HasBridge());
    TrackBridge::TrackAdExposeRevenue("com.Borin.Casavel", "none", 12500, "USD");
    TrackBridge::TrackAdExposeRevenue("com.Borin.Casavel", "none", 9000, "EUR");
    TrackBridge::TrackAdExposeRevenue("com.Borin.Casavel", "none", 1, "");
    std::vector<Json> calls = Events("track_bridge");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0]["currency"], "Micro_USD");
    // Only the label changes for dollars: the amount passes through unscaled, so 12500 under
    // Micro_USD means 0.0125 dollars.
    EXPECT_EQ(calls[0]["revenue"], 12500);
    EXPECT_EQ(calls[1]["currency"], "EUR");
    EXPECT_EQ(calls[2]["currency"], "");

    TrackBridge::Reset();
    AndroidBridge::Clear();  // a platform without the Android bridge
    TrackBridge::Init();
    EXPECT_FALSE(TrackBridge::HasBridge());
    TrackBridge::TrackAdExposeRevenue("com.Borin.Casavel", "none", 12500, "USD");
    EXPECT_EQ(Events("track_bridge").size(), 3u);
}

}  // namespace
}  // namespace th::test
