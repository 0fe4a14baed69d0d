/*
 * Tests the analytics service from recording an event to its delivery, using a temporary folder
 * and a local collector. An event gets a sequence number and a line in the events file, waits
 * there until the collector accepts its batch, and is then removed. Several tests build more than
 * one service or store over the same folder, which is how a restart is played out. The last test
 * drives EventStore directly to check its size limit.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AnalyticsCollector.h"
#include "config/TempDataFolder.h"
#include "platform/sdk/analytics/EventStore.h"
#include "platform/sdk/analytics/LocalAnalytics.h"
#include "platform/serial/Json.h"
#include "support/EngineFixture.h"

namespace th::test {
namespace {

class LocalAnalyticsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The collector must be listening before Service(true) asks for its address. On failure
        // its own error text is printed.
        ASSERT_TRUE(collector.Start()) << collector.lastError();
    }
    std::unique_ptr<LocalAnalytics> Service(bool withCollector) {
        // Without a collector the URL keeps its default, so the service has only the folder to
        // work with.
        AnalyticsSettings settings;
        if (withCollector) settings.collectorUrl = collector.baseUrl();
        // An hour between automatic sends keeps the timer out of the tests, so batch counts depend
        // on SendNow alone.
        settings.sendSeconds = 3600.0f;  // sends only when a test asks
        auto service = std::make_unique<LocalAnalytics>(settings, folder.path());
        service->Initialize();
        return service;
    }
    std::vector<Json> FileEvents() const {
        std::vector<Json> events;
        // A missing file reads as an empty one, so the result is an empty list and not an error.
        std::istringstream lines(folder.Read(LocalAnalytics::kEventsFile).value_or(""));
        for (std::string line; std::getline(lines, line);)
            events.push_back(Json::parse(line));
        return events;
    }
    std::vector<std::uint64_t> CollectedSeqs() const {
        std::vector<std::uint64_t> seqs;
        for (auto& event : collector.events())
            seqs.push_back(event["seq"].get<std::uint64_t>());
        return seqs;
    }

    TempDataFolder folder;
    AnalyticsCollector collector;
};

TEST_F(LocalAnalyticsTest, EveryEventIsOneJsonLineInTheEventsFile) {
    auto ga = Service(false);
    ga->NewDesignEvent("A:B:C");
    ga->NewDesignEvent("Playtime", 125.0f);
    ga->NewProgressionEvent(ProgressionStatus::Complete, "Level7", "Time", 83);
    ga->NewResourceEvent(ResourceFlow::Source, "Diamond", 20.0f, "VideoReward", "x");
    ga->NewAdEvent(AdAction::FailedShow, AdKind::RewardedVideo, "admob", "Double_Money");
    std::vector<Json> events = FileEvents();
    ASSERT_EQ(events.size(), 5u);
    for (size_t i = 0; i < events.size(); ++i) {
        // Numbering starts at 1, while the index starts at 0.
        EXPECT_EQ(events[i]["seq"], i + 1);
        EXPECT_TRUE(events[i]["session"].is_string());
    }
    EXPECT_EQ(events[0]["category"], "design");
    EXPECT_EQ(events[0]["event_id"], "A:B:C");
    // An event sent without a value has no such key at all, which differs from a value of zero.
    EXPECT_FALSE(events[0].contains("value"));
    EXPECT_EQ(events[1]["value"], 125.0);
    // The parts are joined with colons into one id, while the score 83 stays in a field of its
    // own.
    EXPECT_EQ(events[2]["event_id"], "Complete:Level7:Time");
    EXPECT_EQ(events[2]["score"], 83);
    EXPECT_EQ(events[3]["event_id"], "Source:Diamond:VideoReward:x");
    EXPECT_EQ(events[3]["amount"], 20.0);
    EXPECT_EQ(events[4]["action"], "failed_show");
    EXPECT_EQ(events[4]["ad_type"], "rewarded_video");
    EXPECT_EQ(events[4]["ad_placement"], "Double_Money");
}

TEST_F(LocalAnalyticsTest, BatchesGoToTheCollectorAndARefusedOneIsKeptUntilAccepted) {
    auto ga = Service(true);
    for (const char* name : {"one", "two", "three"})
        ga->NewDesignEvent(name);
    // Exactly one batch is refused, so the first SendNow fails and the second goes through with
    // the same three events.
    collector.RefuseBatches(1);
    EXPECT_FALSE(ga->SendNow());
    EXPECT_TRUE(collector.events().empty());
    EXPECT_EQ(ga->unsentCount(), 3u);
    // A refused batch must leave the file as it was, because the file is what a later run would
    // send from.
    EXPECT_EQ(FileEvents().size(), 3u);

    EXPECT_TRUE(ga->SendNow());
    EXPECT_EQ(CollectedSeqs(), (std::vector<std::uint64_t>{1, 2, 3}));
    EXPECT_EQ(ga->unsentCount(), 0u);
    EXPECT_TRUE(FileEvents().empty());
    EXPECT_TRUE(ga->SendNow());  // nothing left: nothing sent again
    EXPECT_EQ(collector.batchesAccepted(), 1);
}

// The child ends with _exit, which runs no destructors and flushes no streams. Its three events
// can be found afterwards only if they were written to the file as they were recorded.
TEST_F(LocalAnalyticsTest, EventsOfAKilledRunAreSentOnceByTheNextRun) {
    // A forked child writes into this test's folder (a re-run child would make a folder of its own).
    GTEST_FLAG_SET(death_test_style, "fast");
    // A run that writes its events and dies before any send (no collector reachable then).
    EXPECT_EXIT(
        {
            auto ga = Service(false);
            for (const char* name : {"a", "b", "c"})
                ga->NewDesignEvent(name);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // It was also killed half-way through writing a fourth line.
    std::ofstream(folder.PathOf(LocalAnalytics::kEventsFile), std::ios::app) << R"({"seq":4,"category":"des)";

    auto restarted = Service(true);
    // The cut-off fourth line is not counted as an event; the three whole lines are.
    EXPECT_EQ(restarted->unsentCount(), 3u);
    EXPECT_TRUE(restarted->SendNow());
    // "d" takes number 4, the one that the broken line carried, as the final list 1, 2, 3, 4
    // confirms.
    restarted->NewDesignEvent("d");  // numbering goes on after what was kept
    EXPECT_TRUE(restarted->SendNow());
    // The old service is destroyed before the next one opens the same files.
    restarted.reset();

    // A third run has nothing left to send. If the earlier runs had not saved their progress,
    // sequence numbers would appear twice in the collector.
    auto again = Service(true);
    EXPECT_TRUE(again->SendNow());
    EXPECT_EQ(CollectedSeqs(), (std::vector<std::uint64_t>{1, 2, 3, 4}));
    std::vector<std::string> names;
    for (auto& event : collector.events())
        names.push_back(event["event_id"]);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(LocalAnalyticsTest, RemoteValuesComeFromTheFileAndTheCollectorAndRaiseTheUpdate) {
    ASSERT_TRUE(
        folder.Write(LocalAnalytics::kRemoteConfigFile, R"({"INTER_ADS": 45.5, "FORCE_ADS": "120"})"));
    // FORCE_ADS is in both sources with different values, INTER_ADS only in the file and AFK_ADS
    // only at the collector.
    collector.SetRemoteConfig({{"FORCE_ADS", "90"}, {"AFK_ADS", 12}});
    auto ga = Service(true);
    std::vector<std::string> seen;
    // The handler notes what a subscriber would read at each update, with "-" for a key that has
    // no value yet.
    ga->AddRemoteConfigsUpdatedHandler([&] {
        seen.push_back(ga->GetRemoteConfigsValueAsString("INTER_ADS", "-") + " " +
                       ga->GetRemoteConfigsValueAsString("FORCE_ADS", "-") + " " +
                       ga->GetRemoteConfigsValueAsString("AFK_ADS", "-"));
    });
    EXPECT_TRUE(seen.empty());  // raised on the main thread, after the subscribers are in
    // The collector's answer arrives in its own time, so frames are run until both updates are in.
    // After 200 rounds of 5 ms the loop gives up and the comparison below fails instead of
    // hanging.
    for (int i = 0; i < 200 && seen.size() < 2; ++i) {
        Frames(1);
        usleep(5000);
    }
    // The file's values come first. The collector's then replace 120 with 90 and add 12, while
    // 45.5 stays because the collector does not mention it.
    EXPECT_EQ(seen, (std::vector<std::string>{"45.5 120 -", "45.5 90 12"}));
    EXPECT_EQ(ga->GetRemoteConfigsValueAsString("START_ADS_LV", "3"), "3");
}

}  // namespace
}  // namespace th::test

namespace th::test {
namespace {

// The limit is 10 and eleven events are appended, numbered 1 to 11. The store drops 1 and 2, which
// leaves nine with 3 at the front.
TEST(EventStoreTest, TooManyWaitingEventsDropTheOldestTenth) {
    TempDataFolder folder;
    EventStore store(folder.PathOf("events.jsonl"), folder.PathOf("cursor.json"), 10);
    store.Open();
    for (int i = 0; i < 11; ++i)
        store.Append({{"n", i}});
    EXPECT_EQ(store.dropped(), 2u);
    auto kept = store.Unsent(100);
    ASSERT_EQ(kept.size(), 9u);
    EXPECT_EQ(kept.front().first, 3u);
    // A second store over the same files must see the drop too, not just the first store's memory.
    EventStore reopened(folder.PathOf("events.jsonl"), folder.PathOf("cursor.json"), 10);
    reopened.Open();
    EXPECT_EQ(reopened.unsentCount(), 9u);
    // Dropped numbers are not handed out again: after 11 comes 12, although only nine events
    // remain.
    EXPECT_EQ(reopened.Append({{"n", 11}}), 12u);
}

}  // namespace
}  // namespace th::test
