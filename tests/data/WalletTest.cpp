/*
 * Exercises spending, the setters, the change callbacks and the choice of level on a loaded
 * DataManager. A purchase either lowers a balance, which notifies listeners and writes the save,
 * or hands over to the ads controller, which calls back once the reward is earned. The fixture
 * collects refusals in shortOf and counts file writes, so a test can tell a silent refusal from an
 * announced one. Tests that prepare a balance reset the write count afterwards, because the
 * preparation itself saves.
 */
#include <functional>
#include <string>
#include <vector>

#include "data/DataManagerFixture.h"
#include "data/WalletAds.h"
#include "platform/log/LogCapture.h"

using namespace th;

namespace {

using Wallet = test::DataManagerFixture;

// An ads controller that records show requests and grants the reward when told.
class FakeAds : public WalletAds {
public:
    // Switched by the test to make IsCanBuy refuse or accept an advertisement purchase.
    bool ready = true;
    std::vector<int32_t> shown;
    // Holds the purchase's callback until the test runs it, so the time between showing the ad and
    // earning the reward can be checked.
    std::function<void()> pending;
    bool RewardedAdsIsReady() const override { return ready; }
    void ShowRewardedAd(int32_t rewardType, std::function<void()> act) override {
        shown.push_back(rewardType);
        pending = std::move(act);
    }
};

// Registers for the test's lifetime.
struct AdsScope {
    // Declared with the scope so that it exists before the constructor registers its address, and
    // is still alive when the destructor clears it.
    FakeAds ads;
    AdsScope() { WalletAds::SetCurrent(&ads); }
    // Clearing here also covers a test that ends early on a failed ASSERT, so no later test finds
    // a pointer to a destroyed controller.
    ~AdsScope() { WalletAds::Clear(&ads); }
};

}  // namespace

// With 4 jems and a price of 5 the balance, the callback, the listeners and the file all stay
// untouched. The one visible effect is the event naming the money type.
TEST_F(Wallet, ShortJemSendsCoinNotEnoughAndDoesNotPay) {
    LoadNewPlayer();
    dataManager->SetJemCount(4);
    writes = 0;
    std::vector<int32_t> changes;
    dataManager->RegisterJemCountChanged([&](int32_t v) { changes.push_back(v); });
    int called = 0;
    EXPECT_FALSE(dataManager->IsCanBuy(MoneyType::Jem, 5));
    dataManager->Buy(MoneyType::Jem, 5, [&] { ++called; });
    EXPECT_EQ(dataManager->JemCount(), 4);
    EXPECT_EQ(shortOf, (std::vector<MoneyType>{MoneyType::Jem}));
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(writes, 0);
}

// A balance equal to the price is enough: 6 stars pay 6 and leave 0. The next purchase, for 1
// star, is then refused and announced.
TEST_F(Wallet, ExactStarsPayNotifySaveThenCallBack) {
    LoadNewPlayer();
    dataManager->SetStarCount(6);
    std::vector<int32_t> changes;
    dataManager->RegisterStarCountChanged([&](int32_t v) { changes.push_back(v); });
    std::string savedWhenCalled;
    EXPECT_TRUE(dataManager->IsCanBuy(MoneyType::Star, 6));
    // Reads the file from inside the callback, which proves the payment was already on disk when
    // the goods are granted.
    dataManager->Buy(MoneyType::Star, 6, [&] { savedWhenCalled = SaveText(); });
    EXPECT_EQ(dataManager->StarCount(), 0);
    EXPECT_EQ(changes, (std::vector<int32_t>{0}));
    EXPECT_NE(savedWhenCalled.find("\"StarCount\":0"), std::string::npos) << savedWhenCalled;
    EXPECT_TRUE(shortOf.empty());

    dataManager->Buy(MoneyType::Star, 1, [] { ADD_FAILURE() << "paid without stars"; });
    EXPECT_EQ(shortOf, (std::vector<MoneyType>{MoneyType::Star}));
}

// Follows a row of purchases: 30 jems less 12 leaves 18, 3 ticks are refused with 2 in hand, and 2
// ticks leave 0. Being short of ticks sends no CoinNotEnough, unlike jems and stars.
TEST_F(Wallet, JemAndTicksPayments) {
    LoadNewPlayer();
    dataManager->SetJemCount(30);
    dataManager->SetTicksCount(2);
    std::vector<int32_t> jem, ticks;
    dataManager->RegisterJemCountChanged([&](int32_t v) { jem.push_back(v); });
    dataManager->RegisterTicksCountChanged([&](int32_t v) { ticks.push_back(v); });
    writes = 0;
    int called = 0;

    dataManager->Buy(MoneyType::Jem, 12, [&] { ++called; });
    EXPECT_EQ(dataManager->JemCount(), 18);
    dataManager->Buy(MoneyType::Ticks, 3, [&] { ++called; });  // short: silent
    EXPECT_EQ(dataManager->TicksCount(), 2);
    EXPECT_FALSE(dataManager->IsCanBuy(MoneyType::Ticks, 3));
    dataManager->Buy(MoneyType::Ticks, 2, nullptr);  // no callback is fine
    EXPECT_EQ(dataManager->TicksCount(), 0);
    dataManager->Buy(MoneyType::Jem, 0, [&] { ++called; });  // free: no change, still granted

    // Two callbacks ran, for the 12 jems and for the free purchase; the ticks payment had none.
    // Two writes belong to the two payments that changed a balance.
    EXPECT_EQ(called, 2);
    EXPECT_EQ(jem, (std::vector<int32_t>{18}));
    EXPECT_EQ(ticks, (std::vector<int32_t>{0}));
    EXPECT_TRUE(shortOf.empty());
    EXPECT_EQ(writes, 2);
    EXPECT_NE(SaveText().find("{\"JemCount\":18,\"TicksCount\":0,"), std::string::npos);
}

// IsCanBuy accepts an advertisement purchase even when no controller is registered, so the refusal
// comes from Buy, as a warning without a callback.
TEST_F(Wallet, AdPurchaseWithoutAnAdsControllerIsRefused) {
    LoadNewPlayer();
    EXPECT_TRUE(dataManager->IsCanBuy(MoneyType::AD, 0));
    LogCapture log;
    int called = 0;
    dataManager->Buy(MoneyType::AD, 15, [&] { ++called; });
    EXPECT_EQ(called, 0);
    EXPECT_EQ(log.messages(LogLevel::Warning),
              (std::vector<std::string>{
                  "DataManager: no ads controller to show a rewarded advertisement; purchase refused"}));
    EXPECT_EQ(writes, 0);
}

// Readiness of the controller decides IsCanBuy here. No balance is touched and nothing is written,
// because the player pays by watching.
TEST_F(Wallet, AdPurchaseShowsARewardedAdAndCallsBackOnReward) {
    LoadNewPlayer();
    dataManager->SetJemCount(7);
    writes = 0;
    AdsScope scope;
    scope.ads.ready = false;
    EXPECT_FALSE(dataManager->IsCanBuy(MoneyType::AD, 1));
    scope.ads.ready = true;
    EXPECT_TRUE(dataManager->IsCanBuy(MoneyType::AD, 1));

    int called = 0;
    dataManager->Buy(MoneyType::AD, 15, [&] { ++called; });
    // The controller receives the reward type 4, not the price of 15.
    EXPECT_EQ(scope.ads.shown, (std::vector<int32_t>{4}));
    EXPECT_EQ(called, 0);  // not before the reward
    ASSERT_TRUE(scope.ads.pending);
    scope.ads.pending();
    EXPECT_EQ(called, 1);
    EXPECT_EQ(dataManager->JemCount(), 7);
    EXPECT_EQ(writes, 0);
}

// A value outside the handled money types cannot be bought with, even at price 0, and Buy neither
// grants the goods nor reports a shortage.
TEST_F(Wallet, UnknownMoneyTypeNeitherSellsNorPays) {
    LoadNewPlayer();
    dataManager->SetJemCount(100);
    const auto other = static_cast<MoneyType>(7);
    EXPECT_FALSE(dataManager->IsCanBuy(other, 0));
    dataManager->Buy(other, 1, [] { ADD_FAILURE() << "unknown money type granted"; });
    EXPECT_EQ(dataManager->JemCount(), 100);
    EXPECT_TRUE(shortOf.empty());
}

TEST_F(Wallet, SettersWriteOnlyOnChange) {
    LoadNewPlayer();
    struct Setter {
        const char* name;
        // Sets the value a new player already has, so it must match the defaults of the record; if
        // a default changes, this entry has to follow.
        std::function<void(DataManager&)> same;
        std::function<void(DataManager&)> changed;
        const char* saved;  // text the save must hold after the change
    };
    // All rows share one DataManager, which works because each row changes a different field and
    // so finds its own default still in place.
    const Setter setters[] = {
        {"JemCount", [](DataManager& d) { d.SetJemCount(0); }, [](DataManager& d) { d.SetJemCount(5); },
         "\"JemCount\":5"},
        {"TicksCount", [](DataManager& d) { d.SetTicksCount(0); }, [](DataManager& d) { d.SetTicksCount(2); },
         "\"TicksCount\":2"},
        {"StarCount", [](DataManager& d) { d.SetStarCount(0); }, [](DataManager& d) { d.SetStarCount(9); },
         "\"StarCount\":9"},
        {"CurrentLevelRewardCount", [](DataManager& d) { d.SetCurrentLevelRewardCount(0); },
         [](DataManager& d) { d.SetCurrentLevelRewardCount(11); }, "\"CurrentLevelRewardCount\":11"},
        {"CurrentLevelADRewardCount", [](DataManager& d) { d.SetCurrentLevelADRewardCount(0); },
         [](DataManager& d) { d.SetCurrentLevelADRewardCount(33); }, "\"CurrentLevelADRewardCount\":33"},
        {"HasFinishLevel", [](DataManager& d) { d.SetHasFinishLevel(false); },
         [](DataManager& d) { d.SetHasFinishLevel(true); }, "\"HasFinishLevel\":true"},
        {"Sound", [](DataManager& d) { d.SetSound(true); }, [](DataManager& d) { d.SetSound(false); },
         "\"Sound\":false"},
        {"BGM", [](DataManager& d) { d.SetBGM(true); }, [](DataManager& d) { d.SetBGM(false); },
         "\"BGM\":false"},
        {"VIBRATES", [](DataManager& d) { d.SetVIBRATES(true); },
         [](DataManager& d) { d.SetVIBRATES(false); }, "\"VIBRATES\":false"},
        {"CurrentZone", [](DataManager& d) { d.SetCurrentZone(0); },
         [](DataManager& d) { d.SetCurrentZone(2); }, "\"CurrentZone\":2"},
    };
    int balanceCalls = 0;
    dataManager->RegisterJemCountChanged([&](int32_t) { ++balanceCalls; });
    dataManager->RegisterTicksCountChanged([&](int32_t) { ++balanceCalls; });
    dataManager->RegisterStarCountChanged([&](int32_t) { ++balanceCalls; });
    for (const Setter& s : setters) {
        SCOPED_TRACE(s.name);
        writes = 0;
        s.same(*dataManager);
        EXPECT_EQ(writes, 0);
        s.changed(*dataManager);
        EXPECT_EQ(writes, 1);
        EXPECT_NE(SaveText().find(s.saved), std::string::npos);
        // Compares against the current value, not the default: the second identical call must
        // leave the count at 1.
        s.changed(*dataManager);  // the new value again
        EXPECT_EQ(writes, 1);
    }
    // Only the three balances have listeners, and each changed once; the repeated and unchanged
    // calls notified nobody.
    EXPECT_EQ(balanceCalls, 3);
}

// Each register call returns an id that the matching unregister call takes. The second round of
// setters changes all three balances again, yet heard keeps just the first three entries.
TEST_F(Wallet, ChangeCallbacksRegisterAndUnregister) {
    LoadNewPlayer();
    std::vector<std::string> heard;
    int jem =
        dataManager->RegisterJemCountChanged([&](int32_t v) { heard.push_back("jem" + std::to_string(v)); });
    int star = dataManager->RegisterStarCountChanged(
        [&](int32_t v) { heard.push_back("star" + std::to_string(v)); });
    int ticks = dataManager->RegisterTicksCountChanged(
        [&](int32_t v) { heard.push_back("tick" + std::to_string(v)); });
    dataManager->SetJemCount(1);
    dataManager->SetStarCount(2);
    dataManager->SetTicksCount(3);
    dataManager->UnRegisterJemCountChanged(jem);
    dataManager->UnRegisterStarCountChanged(star);
    dataManager->UnRegisterTicksCountChanged(ticks);
    dataManager->SetJemCount(4);
    dataManager->SetStarCount(5);
    dataManager->SetTicksCount(6);
    EXPECT_EQ(heard, (std::vector<std::string>{"jem1", "star2", "tick3"}));
}

// The switch acts on the music only when its value changes. Setting true again after a direct
// StopBGM must therefore not restart it.
TEST_F(Wallet, MusicSwitchStartsAndStopsTheMusic) {
    LoadNewPlayer();
    music->PlayBGM();
    dataManager->SetBGM(false);
    EXPECT_FALSE(music->bgmPlaying());
    dataManager->SetBGM(true);
    EXPECT_TRUE(music->bgmPlaying());
    music->StopBGM();
    dataManager->SetBGM(true);  // unchanged: the music is left alone
    EXPECT_FALSE(music->bgmPlaying());
}

// The fixture's table gives 10 and 25 times the level, so level 3 brings rewards of 30 and 75,
// stored together with the id in one save.
TEST_F(Wallet, CurrentLevelIdCopiesTheLevelsRewards) {
    LoadNewPlayer();
    dataManager->SetCurrentLevelId(3);
    EXPECT_EQ(dataManager->CurrentLevelId(), 3);
    EXPECT_EQ(dataManager->CurrentLevelRewardCount(), 30);
    EXPECT_EQ(dataManager->CurrentLevelADRewardCount(), 75);
    EXPECT_NE(SaveText().find("\"CurrentLevelId\":3,\"HasFinishLevel\":false,\"CurrentLevelRewardCount\":30,"
                              "\"CurrentLevelADRewardCount\":75,"),
              std::string::npos);

    writes = 0;
    dataManager->SetCurrentLevelId(3);
    EXPECT_EQ(writes, 0);

    LogCapture log;
    // Level 42 has no row, so there are no rewards to copy. Id, rewards and file all stay as they
    // were, which keeps the id and its rewards matching.
    dataManager->SetCurrentLevelId(42);
    EXPECT_EQ(dataManager->CurrentLevelId(), 3);
    EXPECT_EQ(dataManager->CurrentLevelRewardCount(), 30);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(log.messages(LogLevel::Error),
              (std::vector<std::string>{
                  "DataManager: level 42 has no row in the level table; the current level stays 3"}));

    dataManager->SetCurrentLevelId(1);
    EXPECT_EQ(dataManager->CurrentLevelRewardCount(), 10);
    EXPECT_EQ(dataManager->CurrentLevelADRewardCount(), 25);
}

// The highest finished level is found whatever the order of the list. With 1, 2 and 4 finished the
// next level is the gap at 3, not 5.
TEST_F(Wallet, MaxLevelAndNextLevel) {
    LoadNewPlayer();
    EXPECT_EQ(dataManager->maxLevel(), 0);
    EXPECT_EQ(dataManager->NextLevel(), 1);
    dataManager->FinishLevels() = {3, 1, 2};
    EXPECT_EQ(dataManager->maxLevel(), 3);
    dataManager->FinishLevels() = {1, 2, 4};
    EXPECT_EQ(dataManager->NextLevel(), 3);
    dataManager->SetCurrentLevelId(5);
    dataManager->FinishLevels() = {5, 4, 3, 2, 1};
    EXPECT_EQ(dataManager->maxLevel(), 5);
    EXPECT_EQ(dataManager->NextLevel(), 5);  // every level finished: the current one
}

// The next level is the first unfinished row of the table, not the lowest number: after 4 comes 2,
// then 9. The table is written before loading because it is read only once.
TEST_F(Wallet, NextLevelFollowsTableOrder) {
    std::vector<LevelData> levels{Level(4), Level(2), Level(9)};
    WriteLevelTable(levels);
    LoadNewPlayer();
    dataManager->FinishLevels() = {4};
    EXPECT_EQ(dataManager->NextLevel(), 2);
    dataManager->FinishLevels() = {4, 2};
    EXPECT_EQ(dataManager->NextLevel(), 9);
}
