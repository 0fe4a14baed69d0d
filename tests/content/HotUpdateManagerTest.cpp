/*
 * Drives whole updates against a loopback server and checks the states, events, log lines and
 * requests they leave behind. The usual path is catalog check, content check, download, completed,
 * with a catalog download in between when the served hash differs. Faults set on the server cut,
 * corrupt, slow or refuse a file, and a test then looks at how the update fails and what a retry
 * asks for. The manager is one shared instance, so an update has to be run to its end before its
 * final state is read. The last test covers size formatting alone and needs no server.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HotUpdateFixture.h"
#include "content/HotUpdateManager.h"
#include "platform/assets/ContentFixture.h"
#include "platform/assets/Sha256.h"
#include "platform/assets/TextAsset.h"
#include "platform/async/Task.h"
#include "platform/storage/File.h"

using namespace th;
using State = HotUpdateManager::UpdateState;
using HotUpdateManagerTest = test::HotUpdateFixture;

namespace {

TEST_F(HotUpdateManagerTest, NothingNewEndsCompletedWithoutADownload) {
    // Fetching everything labelled "Remote" beforehand fills the cache, so the update finds
    // nothing left to download.
    auto cached = AssetSystem::DownloadDependenciesAsync(std::vector<std::string>{"Remote"});
    ASSERT_TRUE(Wait(cached));
    // The request list and the log are compared as a whole below, so traces of the download above
    // have to go first.
    server->ClearRequests();
    log.Clear();
    Run(Manager().CheckForCatalogUpdatesAsync());
    EXPECT_EQ(states, (std::vector<State>{State::CheckingForCatalogUpdates, State::CheckingForContentUpdates,
                                          State::Completed}));
    EXPECT_EQ(completed, std::vector<bool>{false});
    EXPECT_EQ(sizes, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 0}}));
    EXPECT_TRUE(errors.empty());
    // The served hash matches the known catalog, so neither the catalog itself nor a bundle is
    // requested.
    EXPECT_EQ(server->requests(), std::vector<std::string>{"/catalog.hash"});
    EXPECT_EQ(log.messages(),
              (std::vector<std::string>{"热更新状态变更: CheckingForCatalogUpdates", "正在检查目录更新...",
                                        "没有发现目录更新", "热更新状态变更: CheckingForContentUpdates",
                                        "没有发现内容更新", "热更新状态变更: Completed"}));
    // Cancelling what has ended changes nothing.
    Manager().CancelUpdate();
    EXPECT_EQ(Manager().CurrentState(), State::Completed);
    EXPECT_FALSE(log.Contains("更新操作已取消"));
}

TEST_F(HotUpdateManagerTest, NewContentIsMeasuredDownloadedAndReported) {
    Run(Manager().CheckForCatalogUpdatesAsync());
    EXPECT_EQ(states, (std::vector<State>{State::CheckingForCatalogUpdates, State::CheckingForContentUpdates,
                                          State::DownloadingContent, State::Completed}));
    EXPECT_EQ(completed, std::vector<bool>{true});
    ASSERT_FALSE(sizes.empty());
    // The first report comes before any byte has arrived: 0 done, with the full remote size as the
    // total.
    EXPECT_EQ(sizes.front(), std::make_pair(std::int64_t{0}, RemoteBytes()));
    for (const auto& [done, total] : sizes) {
        EXPECT_EQ(total, RemoteBytes());
        EXPECT_LE(done, total);
    }
    EXPECT_EQ(Manager().TotalDownloadSize(), RemoteBytes());
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_TRUE(log.Contains("发现内容更新，大小: " + HotUpdateManager::FormatSize(RemoteBytes())));
    EXPECT_TRUE(log.Contains("内容更新下载完成"));
    // The fixture's content has two remote bundles, and both end up in the cache.
    EXPECT_EQ(AssetSystem::cachedBundleFiles().size(), 2u);
}

TEST_F(HotUpdateManagerTest, AnUpdatedCatalogIsDownloadedBeforeTheContentCheck) {
    // One added newline leaves the JSON meaning the same but changes its hash, which is enough to
    // make the catalog count as updated.
    std::string text = *File::ReadAllText(dir / "content/catalog.json") + "\n";
    dir.Put("content/remote/catalog.json", text);
    // The hash must be that of the text just written, as a catalog is checked for updates through
    // this file.
    dir.Put("content/remote/catalog.hash", Sha256::Hex(text));
    Run(Manager().CheckForCatalogUpdatesAsync());
    EXPECT_EQ(states, (std::vector<State>{State::CheckingForCatalogUpdates, State::DownloadingCatalog,
                                          State::CheckingForContentUpdates, State::DownloadingContent,
                                          State::Completed}));
    EXPECT_TRUE(log.Contains("发现 1 个目录需要更新"));
    EXPECT_TRUE(log.Contains("目录更新成功"));

    // A catalog that cannot be fetched fails the update before any content check.
    states.clear();
    // A further space gives a third hash, so the second run again finds an update and goes on to
    // fetch the catalog.
    std::string broken = text + " ";
    dir.Put("content/remote/catalog.json", broken);
    dir.Put("content/remote/catalog.hash", Sha256::Hex(broken));
    ContentFault missing;
    missing.status = 404;
    // The hash file is still served. The update is therefore noticed, and the failure falls in
    // DownloadingCatalog.
    server->SetFault("/catalog.json", missing);
    Run(Manager().CheckForCatalogUpdatesAsync());
    EXPECT_EQ(states, (std::vector<State>{State::CheckingForCatalogUpdates, State::DownloadingCatalog,
                                          State::Failed}));
    EXPECT_EQ(errors, std::vector<std::string>{"目录更新失败"});
    EXPECT_TRUE(log.Contains("热更新错误: 目录更新失败"));
}

TEST_F(HotUpdateManagerTest, ASecondUpdateWhileOneRunsIsRefusedWithAWarning) {
    // The task runs up to its first wait inside the call, so the manager is already busy when the
    // next line asks again.
    Task<void> first = Manager().CheckForCatalogUpdatesAsync();
    Task<void> second = Manager().CheckForCatalogUpdatesAsync();
    Task<void> init = Manager().InitializeAssetSystemAsync();
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_TRUE(init.IsCompleted());
    // One warning for each refused call, the second check and the initialization.
    EXPECT_EQ(log.Count("当前正在进行更新操作，请稍后再试"), 2u);
    Run(first);
    EXPECT_EQ(Manager().CurrentState(), State::Completed);
    // The refused calls must not have entered the checking state, so it appears once.
    EXPECT_EQ(std::count(states.begin(), states.end(), State::CheckingForCatalogUpdates), 1);
}

TEST_F(HotUpdateManagerTest, AnInterruptedDownloadFailsAndARetryResumesItFromItsOffset) {
    ContentFault drop;
    // The link breaks after 20000 bytes, which leaves part of the bundle on disk. With times at 1
    // the fault is used up, and the retry gets through.
    drop.dropAfterBytes = 20000;
    drop.times = 1;
    server->SetFault(PricesPath(), drop);
    Run(Manager().CheckForCatalogUpdatesAsync());
    EXPECT_EQ(Manager().CurrentState(), State::Failed);
    EXPECT_EQ(errors, std::vector<std::string>{"内容更新下载失败"});
    EXPECT_EQ(completed, std::vector<bool>{});
    EXPECT_TRUE(log.Contains("热更新错误: 内容更新下载失败"));

    // From here on the lists hold what the retry asks for and nothing from the failed run.
    server->ClearRequests();
    Run(Manager().RetryUpdateAsync());
    EXPECT_EQ(Manager().CurrentState(), State::Completed);
    EXPECT_EQ(completed, std::vector<bool>{true});
    std::vector<std::string> ranges = server->ranges();
    std::vector<std::string> requests = server->requests();
    ASSERT_EQ(ranges.size(), requests.size());
    bool resumed = false;
    // ranges[i] belongs to requests[i], which is why the sizes are asserted equal first. rfind at
    // position 0 tests for the prefix: "bytes=20000-" counts as resumed, while an empty range or
    // "bytes=0-" means a fresh start. Should the bundle be asked for more than once, the last
    // request decides.
    for (std::size_t i = 0; i < requests.size(); ++i)
        if (requests[i] == PricesPath())
            resumed = ranges[i].rfind("bytes=", 0) == 0 && ranges[i] != "bytes=0-";
    EXPECT_TRUE(resumed) << "the retry asked for the rest of the cut-off bundle";
    // Retrying is only for a failed update.
    states.clear();
    Run(Manager().RetryUpdateAsync());
    EXPECT_TRUE(states.empty());
}

TEST_F(HotUpdateManagerTest, ATamperedBundleIsRefusedAndFetchedAgainOnRetry) {
    ContentFault corrupt;
    // The bundle arrives with altered content, once, so the second fetch delivers the real bytes.
    corrupt.corrupt = true;
    corrupt.times = 1;
    server->SetFault(PricesPath(), corrupt);
    Run(Manager().CheckForCatalogUpdatesAsync());
    EXPECT_EQ(Manager().CurrentState(), State::Failed);
    EXPECT_EQ(errors, std::vector<std::string>{"内容更新下载失败"});
    // The bad bundle is not fetched again within the same update; it takes the retry to raise the
    // count to 2.
    EXPECT_EQ(server->requestCount(PricesPath()), 1);
    Run(Manager().RetryUpdateAsync());
    EXPECT_EQ(Manager().CurrentState(), State::Completed);
    EXPECT_EQ(server->requestCount(PricesPath()), 2);
    auto text = AssetSystem::LoadAssetAsync<TextAsset>("Data/prices");
    ASSERT_TRUE(Wait(text));
    ASSERT_EQ(text.Status(), AsyncOperationStatus::Succeeded) << text.Error();
    // Loading the asset proves that the cached bundle is the good one: its text is 48 * 1024 =
    // 49152 letters.
    EXPECT_EQ(text.Result()->text, std::string(48 * 1024, 'p'));
}

TEST_F(HotUpdateManagerTest, ACancelledDownloadStaysFailedWhenItsResultArrives) {
    ContentFault trickle;
    // Pieces of 2048 bytes with 10 ms between them stretch the download, so that it is still
    // running when the cancel comes.
    trickle.chunkBytes = 2048;
    trickle.chunkDelayMs = 10;
    server->SetFault(PricesPath(), trickle);
    Task<void> update = Manager().CheckForCatalogUpdatesAsync();
    ASSERT_TRUE(test::StepUntil([&] { return Manager().CurrentState() == State::DownloadingContent; }));
    Manager().CancelUpdate();
    EXPECT_EQ(Manager().CurrentState(), State::Failed);
    EXPECT_TRUE(log.Contains("更新操作已取消"));
    // The cancelled task is still stepped to its end. Its late result must not turn Failed into
    // Completed, nor report a completion or an error.
    Run(update);
    EXPECT_EQ(Manager().CurrentState(), State::Failed);
    EXPECT_TRUE(completed.empty());
    EXPECT_TRUE(errors.empty());
}

// A build whose catalog has no "Remote" label: the size query fails.
class HotUpdateWithoutRemoteLabelTest : public test::HotUpdateFixture {
protected:
    // Neither group carries a label, so the size query for "Remote" has nothing to match even
    // though remote bundles exist.
    std::string Groups() const override {
        return R"({"catalogId": "Main", "groups": [
            {"name": "data", "entries": [{"folder": "data", "suffix": ".txt", "keyPrefix": "Data/", "type": "TextAsset"}]},
            {"name": "remote", "location": "remote", "entries": [{"folder": "remote/data", "suffix": ".txt",
             "keyPrefix": "Data/", "type": "TextAsset"}]}]})";
    }
};

TEST_F(HotUpdateWithoutRemoteLabelTest, AFailingSizeQueryEndsFailedWithoutADownload) {
    Run(Manager().CheckForCatalogUpdatesAsync());
    EXPECT_EQ(states, (std::vector<State>{State::CheckingForCatalogUpdates, State::CheckingForContentUpdates,
                                          State::Failed}));
    EXPECT_EQ(errors, std::vector<std::string>{"检查内容更新大小失败"});
    EXPECT_TRUE(log.Contains("热更新错误: 检查内容更新大小失败"));
    EXPECT_TRUE(completed.empty());
    // The query fails before a size is known, so no size event is sent.
    EXPECT_TRUE(sizes.empty());
}

// The value is divided by 1024 until it fits a unit, and zeros at the end are dropped: 1536 / 1024
// gives "1.5 KB", and 1059062 / 1048576 is about 1.01, hence "1.01 MB". TB is the last unit, so
// 2048 TB stays as it is.
TEST(HotUpdateFormatTest, SizesInTheLargestUnitBelow1024) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0 B"},
        {500, "500 B"},
        {1023, "1023 B"},
        {1024, "1 KB"},
        {1536, "1.5 KB"},
        {1048576, "1 MB"},
        {1024 * 1024 + 10486, "1.01 MB"},
        {5LL << 40, "5 TB"},
        {2048LL << 40, "2048 TB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(HotUpdateManager::FormatSize(bytes), text) << bytes;
}

}  // namespace
