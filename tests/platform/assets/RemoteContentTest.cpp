/*
 * Runs the asset system's remote path against a loopback content server: sizing, downloading,
 * caching by hash, resuming, timing out, clearing and switching catalogs. A fixture builds the
 * content, starts the server and initializes the system; a test then sets server faults or edits
 * files on disk, waits on the returned handles, and compares status, error text, the cache folder,
 * the log and the server's record of requests. Expected sizes, hashes and file names are read from
 * the built catalog, so they follow the fixture assets. A fault has to be set before the operation
 * that should meet it, and the request record is cleared where just the later fetches should
 * count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "ContentServer.h"
#include "platform/assets/Sha256.h"
#include "platform/assets/TextAsset.h"
#include "platform/storage/File.h"

using namespace th;
using test::TestPrefab;

namespace {

// The app's content built from the fixture assets, with the content server serving its remote
// folder on loopback.
class RemoteContentTest : public test::ContentFixture {
protected:
    // The helpers below read `catalog` and `server`, so they are usable once this has run. A
    // derived fixture that replaces either one does so after calling it.
    void SetUp() override {
        ContentFixture::SetUp();
        ServeRemoteContent();
    }

    // Built from the current server at each call. CatalogUpdateTest swaps the server in its set-up
    // and relies on getting the new address here.
    std::string CatalogUrl() const { return server->baseUrl() + "/catalog.json"; }

    // Sums what a device with an empty cache would have to fetch. Shipped bundles are left out, so
    // the sum can be compared directly with a reported download size.
    std::int64_t RemoteBytes() const {
        std::int64_t total = 0;
        for (const CatalogBundle& b : catalog.bundles())
            if (b.location == BundleLocation::Remote) total += b.size;
        return total;
    }
    // The lookup result is dereferenced directly, so the name has to be one the catalog holds.
    const CatalogBundle& Bundle(const std::string& name) const { return *catalog.FindBundle(name); }
    // The path as the server sees it, leading slash included. Faults are keyed by this form and
    // the request record is compared with it, so both must use this helper's spelling.
    std::string BundlePath(const std::string& name) const { return "/" + Bundle(name).file; }

    // Uses EXPECT and not ASSERT because gtest's ASSERT macros return without a value and do not
    // compile in a function that returns one. A failure is therefore recorded and the result is
    // still read.
    std::int64_t DownloadSize(const std::vector<std::string>& keys) {
        auto size = AssetSystem::GetDownloadSizeAsync(keys);
        EXPECT_TRUE(Wait(size));
        EXPECT_EQ(size.Status(), AsyncOperationStatus::Succeeded) << size.Error();
        return size.Result();
    }

    // Hands back the finished handle without judging its status, since several tests expect the
    // download to fail. Callers check the status themselves.
    AsyncOperationHandle<> Download(const std::vector<std::string>& keys, MergeMode mode = MergeMode::Union) {
        auto handle = AssetSystem::DownloadDependenciesAsync(keys, mode);
        EXPECT_TRUE(Wait(handle));
        return handle;
    }

    // Lists every entry in the folder, including partial and temporary files, which makes it
    // stricter than the asset system's own list of cached bundles.
    std::vector<std::string> CacheFolder() const {
        std::vector<std::string> names;
        // With an error code the iterator becomes the end iterator on failure instead of throwing,
        // so a cache folder that does not exist yet reads as empty.
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir / "data/AssetCache", ec))
            names.push_back(e.path().filename().string());
        // Directory order is unspecified; sorting lets tests compare whole lists.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The shop template depends on the price table, so its key costs both bundles while the price
// table's key costs just its own. Overlapping keys must not add a bundle twice.
TEST_F(RemoteContentTest, DownloadSizeOfTheRemoteLabelMatchesItsBundles) {
    std::int64_t shop = Bundle("remote_UI_ShopUI_ShopUI").size;
    std::int64_t prices = Bundle("remote_Data_prices").size;
    // Pins the fixture to these two remote bundles. Adding a third remote asset breaks this line
    // first, and the sums below rest on it.
    EXPECT_EQ(RemoteBytes(), shop + prices);
    EXPECT_EQ(DownloadSize({"Remote"}), shop + prices);
    // A key counts its dependencies; shipped content counts nothing; union counts each bundle once.
    EXPECT_EQ(DownloadSize({"UI/ShopUI/ShopUI"}), shop + prices);
    EXPECT_EQ(DownloadSize({"Data/prices"}), prices);
    EXPECT_EQ(DownloadSize({"UI"}), 0);
    EXPECT_EQ(DownloadSize({"Remote", "Data/prices", "UI"}), shop + prices);
    // Sizes come from the catalog: nothing was fetched for them.
    EXPECT_TRUE(server->requests().empty());

    // Once the price bundle is cached it drops out of the label's total, leaving the shop bundle
    // alone.
    auto download = Download({"Data/prices"});
    ASSERT_EQ(download.Status(), AsyncOperationStatus::Succeeded) << download.Error();
    EXPECT_EQ(DownloadSize({"Remote"}), shop);
}

TEST_F(RemoteContentTest, DownloadsReportProgressUpToOneAndCacheByHash) {
    // Slows the price bundle so that polling sees values between start and end. A file of 49152
    // bytes, the length of the price text, would leave in twelve chunks of 4096. At full speed the
    // transfer could finish between two polls, and the check for a middle value would fail.
    ContentFault trickle;
    trickle.chunkBytes = 4096;
    trickle.chunkDelayMs = 5;
    server->SetFault(BundlePath("remote_Data_prices"), trickle);
    auto handle = AssetSystem::DownloadDependenciesAsync(std::vector<std::string>{"Remote"});
    std::vector<float> progress;
    // Progress is sampled before the done test, so the finished handle's value is recorded too and
    // the list is not empty even if the first poll finds the work done.
    ASSERT_TRUE(test::StepUntil([&] {
        progress.push_back(handle.PercentComplete());
        return handle.IsDone();
    }));
    ASSERT_EQ(handle.Status(), AsyncOperationStatus::Succeeded) << handle.Error();
    // Equal neighbours count as sorted: progress may stand still between polls but must not go
    // back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // The bounds leave out values close to 0 and 1, so a handle that jumps straight from start to
    // finish does not pass.
    EXPECT_TRUE(
        std::any_of(progress.begin(), progress.end(), [](float p) { return p > 0.05f && p < 0.95f; }));
    EXPECT_EQ(handle.PercentComplete(), 1.0f);
    DownloadStatus status = handle.GetDownloadStatus();
    EXPECT_EQ(status.totalBytes, RemoteBytes());
    EXPECT_EQ(status.downloadedBytes, RemoteBytes());
    EXPECT_TRUE(status.isDone);

    // Cached under their hashes, never under the server's names.
    std::vector<std::string> expected = {Bundle("remote_Data_prices").hash + ".bundle",
                                         Bundle("remote_UI_ShopUI_ShopUI").hash + ".bundle"};
    // Which hash sorts first depends on the content, so the expected names are sorted the same way
    // as the folder listing.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(CacheFolder(), expected);
    EXPECT_EQ(AssetSystem::cachedBundleFiles(), expected);
    EXPECT_EQ(DownloadSize({"Remote"}), 0);

    // Loading reads the cache: no second fetch. Only what the catalog names was ever asked for.
    auto shop = AssetSystem::InstantiateAsync("UI/ShopUI/ShopUI");
    ASSERT_TRUE(Wait(shop));
    ASSERT_EQ(shop.Status(), AsyncOperationStatus::Succeeded) << shop.Error();
    EXPECT_EQ(shop.Result()->name(), "ShopUI");
    // The test did not ask for the price table itself, so the single reference is the one the shop
    // template holds.
    EXPECT_EQ(AssetSystem::referenceCount("Data/prices"), 1);  // loaded as its dependency
    std::vector<std::string> requests = server->requests();
    // The two bundles may be requested in either order. Comparing the whole sorted record also
    // catches a repeated fetch or a request for something else.
    std::sort(requests.begin(), requests.end());
    std::vector<std::string> named = {BundlePath("remote_Data_prices"),
                                      BundlePath("remote_UI_ShopUI_ShopUI")};
    std::sort(named.begin(), named.end());
    EXPECT_EQ(requests, named);
}

// Covers corruption at both ends: bytes changed by the server, then bytes changed in the cache
// file. The three warnings checked at the end correspond, in order, to the failed download, the
// failed load and the damaged cache file.
TEST_F(RemoteContentTest, ACorruptedBundleIsRejectedBeforeUse) {
    ContentFault corrupt;
    corrupt.corrupt = true;
    server->SetFault(BundlePath("remote_Data_prices"), corrupt);
    auto download = Download({"Data/prices"});
    EXPECT_EQ(download.Status(), AsyncOperationStatus::Failed);
    // The message is checked in pieces, so that bundle name, source, expected hash and outcome
    // must each be there while the wording between them may change.
    EXPECT_NE(download.Error().find("bundle 'remote_Data_prices' from " + server->baseUrl()),
              std::string::npos);
    EXPECT_NE(download.Error().find("failed its integrity check (expected SHA-256 " +
                                    Bundle("remote_Data_prices").hash),
              std::string::npos)
        << download.Error();
    EXPECT_NE(download.Error().find("; discarded"), std::string::npos);
    EXPECT_TRUE(log.Contains(download.Error()));
    EXPECT_TRUE(CacheFolder().empty());

    // A load of it fails the same way and builds nothing.
    auto text = AssetSystem::LoadAssetAsync<TextAsset>("Data/prices");
    // The fault is still set, so the load's own fetch meets the same corruption.
    ASSERT_TRUE(Wait(text));
    EXPECT_EQ(text.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(text.Result(), nullptr);
    EXPECT_EQ(AssetSystem::loadedAssetCount(), 0);
    EXPECT_TRUE(CacheFolder().empty());

    // A cache file damaged on disk is caught when read, thrown away and fetched again.
    server->ClearFaults();
    ASSERT_EQ(Download({"Data/prices"}).Status(), AsyncOperationStatus::Succeeded);
    std::string cached = dir / ("data/AssetCache/" + Bundle("remote_Data_prices").hash + ".bundle");
    std::vector<std::uint8_t> bytes = *File::ReadAllBytes(cached);
    // Flips a single bit and leaves the length as it was, so a check of the file size would not
    // notice; the hash has to.
    bytes[100] ^= 0x20;
    ASSERT_TRUE(File::WriteAllBytes(cached, bytes));
    // Forgets the downloads made so far, so that the count of 1 below can come from nothing but
    // the load's refetch.
    server->ClearRequests();
    auto reloaded = AssetSystem::LoadAssetAsync<TextAsset>("Data/prices");
    ASSERT_TRUE(Wait(reloaded));
    ASSERT_EQ(reloaded.Status(), AsyncOperationStatus::Succeeded) << reloaded.Error();
    EXPECT_EQ(reloaded.Result()->text, std::string(48 * 1024, 'p'));
    EXPECT_EQ(server->requestCount(BundlePath("remote_Data_prices")), 1);
    std::vector<std::string> warnings = log.messages(LogLevel::Warning);
    // Each refused download and the damaged cache file got one warning line with its cause.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0], download.Error());
    EXPECT_EQ(warnings[1], text.Error());
    // Searching backwards from position 0 can match only at the start, which makes this a
    // starts-with test.
    EXPECT_EQ(warnings[2].rfind(
                  "Cached bundle 'remote_Data_prices' failed its integrity check (expected SHA-256", 0),
              0u)
        << warnings[2];
    EXPECT_TRUE(log.messages(LogLevel::Error).empty());
}

TEST_F(RemoteContentTest, AnInterruptedDownloadFailsCleanlyAndARetrySucceeds) {
    ContentFault drop;
    // Cuts the first response after 10000 bytes. With `times` at 1 the fault is then used up, so
    // the retry below succeeds without clearing it.
    drop.dropAfterBytes = 10000;
    drop.times = 1;
    server->SetFault(BundlePath("remote_Data_prices"), drop);
    auto first = Download({"Remote"});
    EXPECT_EQ(first.Status(), AsyncOperationStatus::Failed);
    EXPECT_NE(first.Error().find("could not download bundle 'remote_Data_prices' from " + server->baseUrl()),
              std::string::npos)
        << first.Error();
    // Nothing half-written counts as cached: what arrived waits beside the cache for a resume (the
    // other bundle may have made it).
    for (const std::string& name : CacheFolder())
        EXPECT_TRUE(name == Bundle("remote_UI_ShopUI_ShopUI").hash + ".bundle" ||
                    name == Bundle("remote_Data_prices").hash + ".partial")
            << name;
    // The partial file is in the folder but not in the system's list: 0 against 1 - 1, or 1
    // against 2 - 1 if the shop bundle arrived. An empty folder would wrap the unsigned
    // subtraction to a huge number, so this also requires the partial file to exist.
    EXPECT_EQ(AssetSystem::cachedBundleFiles().size(), CacheFolder().size() - 1);
    // A partly received bundle still counts as something to download.
    EXPECT_GT(DownloadSize({"Remote"}), 0);

    auto retry = Download({"Remote"});
    ASSERT_EQ(retry.Status(), AsyncOperationStatus::Succeeded) << retry.Error();
    EXPECT_EQ(DownloadSize({"Remote"}), 0);
    // Two entries mean both bundles are complete and the partial file is gone.
    EXPECT_EQ(CacheFolder().size(), 2u);
}

TEST_F(RemoteContentTest, SlowOrAbsentServersTimeOut) {
    // The fixture has already initialized the system with its own settings; initializing again
    // puts the short timeout into force. The server delays for 3000 ms against a limit of 300 ms,
    // so an answer cannot arrive in time.
    AssetSettings settings = Settings("content", CatalogUrl());
    settings.timeoutMs = 300;
    Initialize(settings);
    ContentFault slow;
    slow.delayMs = 3000;
    // The check and the download below request different paths, and this one fault is meant to
    // slow both.
    server->SetFault("*", slow);
    auto check = AssetSystem::CheckForCatalogUpdates();
    auto download = AssetSystem::DownloadDependenciesAsync(std::vector<std::string>{"Data/prices"});
    // Both operations run side by side, so they sit out their timeouts together, well inside the 5
    // second limit.
    ASSERT_TRUE(test::StepUntil([&] { return check.IsDone() && download.IsDone(); }, 5.0));
    EXPECT_EQ(check.Status(), AsyncOperationStatus::Failed);
    EXPECT_NE(check.Error().find("could not check for catalog updates"), std::string::npos) << check.Error();
    EXPECT_NE(download.Error().find("timed out"), std::string::npos) << download.Error();

    // From here nothing is listening, so the failure is a refused or missing connection instead of
    // a slow answer. Just the status is checked; the error text is left open.
    server->Stop();
    auto gone = AssetSystem::DownloadDependenciesAsync(std::vector<std::string>{"Data/prices"});
    ASSERT_TRUE(Wait(gone));
    EXPECT_EQ(gone.Status(), AsyncOperationStatus::Failed);
    EXPECT_TRUE(CacheFolder().empty());
}

TEST_F(RemoteContentTest, ClearingTheCacheEmptiesIt) {
    ASSERT_EQ(Download({"Remote"}).Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(CacheFolder().size(), 2u);

    auto one = AssetSystem::ClearDependencyCacheAsync({"Data/prices"}, false);
    ASSERT_TRUE(Wait(one));
    EXPECT_TRUE(one.Result());
    // Clearing goes from a key to what it depends on, not to what depends on it: the shop bundle
    // stays although it needs the price bundle just removed.
    EXPECT_EQ(CacheFolder(), std::vector<std::string>{Bundle("remote_UI_ShopUI_ShopUI").hash + ".bundle"});

    // Leftovers of an interrupted write go too.
    File::WriteAllText(dir / "data/AssetCache/.x.bundle.tmp-1-2", "partial");
    // The leftover's name matches no bundle hash, so a clear that went by the catalog's file names
    // would leave it behind.
    auto all = AssetSystem::ClearCacheAsync(false);
    ASSERT_TRUE(Wait(all));
    EXPECT_EQ(all.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_TRUE(CacheFolder().empty());
    // The full remote size is due again, so the system's own view of the cache agrees with the
    // empty folder.
    EXPECT_EQ(DownloadSize({"Remote"}), RemoteBytes());
}

TEST_F(RemoteContentTest, MergeModesChooseTheAssetsDownloaded) {
    // Both remote assets carry the label; only the price table is named by key.
    auto intersection = Download({"Remote", "Data/prices"}, MergeMode::Intersection);
    ASSERT_EQ(intersection.Status(), AsyncOperationStatus::Succeeded) << intersection.Error();
    // "Remote" names the shop and the price table, "Data/prices" names the price table, so the
    // intersection is that one asset. A union would have fetched both bundles.
    EXPECT_EQ(CacheFolder(), std::vector<std::string>{Bundle("remote_Data_prices").hash + ".bundle"});
    // UseFirst takes the first key that names anything.
    auto first = Download({"Unknown", "UI/ShopUI/ShopUI", "Data/prices"}, MergeMode::UseFirst);
    ASSERT_EQ(first.Status(), AsyncOperationStatus::Succeeded) << first.Error();
    // "Unknown" names nothing, so the shop key is taken. Its bundle joins the price bundle cached
    // by the step above, which makes two.
    EXPECT_EQ(CacheFolder().size(), 2u);
    // Nothing in common is nothing to download; an unknown key is a failure.
    server->ClearRequests();
    // The label "UI" belongs to shipped content and shares no asset with "Remote". The empty
    // result is a success, and the request record shows that the server was not contacted.
    EXPECT_EQ(Download({"UI", "Remote"}, MergeMode::Intersection).Status(), AsyncOperationStatus::Succeeded);
    EXPECT_TRUE(server->requests().empty());
    // Union fails on one unknown key even though the other key is good; UseFirst skips unknown
    // keys and fails when none is left.
    EXPECT_EQ(Download({"Remote", "Unknown"}, MergeMode::Union).Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(Download({"Unknown", "Nope"}, MergeMode::UseFirst).Error(),
              "none of the keys or labels is in catalog 'Main'");
}

// A newer build of the content on the server: one template changed, one added.
class CatalogUpdateTest : public RemoteContentTest {
protected:
    // Order matters. The base set-up builds and serves the first version, then the assets change
    // and a second build goes to its own folder. The app keeps its shipped "content" while the new
    // server offers "content2", so `catalog` describes what the app starts with and `updated` what
    // it can switch to. Initializing again is needed because the catalog address now names the new
    // server.
    void SetUp() override {
        RemoteContentTest::SetUp();
        dir.Put("assets/remote/UI/ShopUI/ShopUI.json", R"({"name": "ShopUI", "children": ["Tile", "Sale"]})");
        dir.Put("assets/remote/UI/NewsUI/NewsUI.json", R"({"name": "NewsUI"})");
        updated = BuildContent("content2");
        // Assigning destroys the first server, so addresses taken from it earlier are no longer
        // good.
        server = std::make_unique<ContentServer>(dir / "content2/remote");
        ASSERT_TRUE(server->Start()) << server->lastError();
        Initialize(Settings("content", CatalogUrl()));
    }

    AsyncOperationHandle<std::vector<std::string>> Check() {
        // Passing false keeps the handle from being released on completion, so a test can release
        // it itself and see that succeed.
        auto check = AssetSystem::CheckForCatalogUpdates(false);
        EXPECT_TRUE(Wait(check));
        EXPECT_EQ(check.Status(), AsyncOperationStatus::Succeeded) << check.Error();
        return check;
    }

    Catalog updated;
};

TEST_F(CatalogUpdateTest, TheUpdateCheckFindsTheNewCatalogAndUpdatingSwitchesToIt) {
    auto check = Check();
    EXPECT_EQ(check.Result(), std::vector<std::string>{"Main"});
    EXPECT_TRUE(AssetSystem::Release(check));
    EXPECT_EQ(check.Result(), std::vector<std::string>{"Main"});  // a released check still tells
    // A check reports what is new without switching: the running catalog is still the shipped one
    // until the update below.
    EXPECT_EQ(AssetSystem::catalog()->version(), catalog.version());

    auto update = AssetSystem::UpdateCatalogs(check.Result(), false);
    ASSERT_TRUE(Wait(update));
    ASSERT_EQ(update.Status(), AsyncOperationStatus::Succeeded) << update.Error();
    EXPECT_EQ(update.Result(), std::vector<std::string>{"Main"});
    EXPECT_EQ(update.PercentComplete(), 1.0f);
    EXPECT_EQ(AssetSystem::catalog()->version(), updated.version());
    // With the new catalog in use, the same server has nothing further to offer.
    EXPECT_TRUE(Check().Result().empty());

    // The new content loads (downloaded on demand); shipped content still loads from the app.
    auto news = AssetSystem::InstantiateAsync("UI/NewsUI/NewsUI");
    auto shop = AssetSystem::InstantiateAsync("UI/ShopUI/ShopUI");
    auto pause = AssetSystem::InstantiateAsync("UI/PauseUI/PauseUI");
    ASSERT_TRUE(test::StepUntil([&] { return news.IsDone() && shop.IsDone() && pause.IsDone(); }));
    EXPECT_EQ(news.Status(), AsyncOperationStatus::Succeeded) << news.Error();
    ASSERT_EQ(shop.Status(), AsyncOperationStatus::Succeeded) << shop.Error();
    // The child "Sale" exists just in the changed template, so finding it shows that the new
    // version was loaded and not the shipped catalog's one.
    EXPECT_NE(shop.Result()->transform()->Find("Sale"), nullptr);
    EXPECT_EQ(pause.Status(), AsyncOperationStatus::Succeeded) << pause.Error();

    // The next start begins from the downloaded catalog.
    Engine::Reset();
    Initialize(Settings("content", CatalogUrl()));
    EXPECT_EQ(AssetSystem::catalog()->version(), updated.version());
    EXPECT_TRUE(Check().Result().empty());
}

TEST_F(CatalogUpdateTest, ACatalogNotMatchingItsHashIsDiscarded) {
    std::string path = dir / "content2/remote/catalog.json";
    std::string text = *File::ReadAllText(path);
    // A trailing space leaves the JSON valid but changes its hash, and the hash file is not
    // rewritten. Parsing would accept this text, so the rejection must come from the hash
    // comparison.
    ASSERT_TRUE(File::WriteAllText(path, text + " "));
    auto update = AssetSystem::UpdateCatalogs();
    ASSERT_TRUE(Wait(update));
    EXPECT_EQ(update.Status(), AsyncOperationStatus::Failed);
    EXPECT_NE(update.Error().find("does not match its hash; discarded"), std::string::npos) << update.Error();
    // A refused update leaves the running catalog in place and stores nothing that a later start
    // could pick up.
    EXPECT_EQ(AssetSystem::catalog()->version(), catalog.version());
    EXPECT_FALSE(File::Exists(dir / "data/AssetCatalog/catalog.json"));
    auto other = AssetSystem::UpdateCatalogs({"Other"});
    ASSERT_TRUE(Wait(other));
    EXPECT_EQ(other.Error(), "there is no catalog 'Other' to update");
}

TEST_F(CatalogUpdateTest, ADownloadedCatalogIsDroppedWhenTheAppShipsNewContent) {
    auto update = AssetSystem::UpdateCatalogs();
    ASSERT_TRUE(Wait(update));
    ASSERT_EQ(update.Status(), AsyncOperationStatus::Succeeded) << update.Error();
    // A new app version ships different content: the old download no longer belongs to it.
    dir.Put("assets/data/hello.txt", "hello again");
    // Rebuilds into the folder the app ships, while the server goes on offering the other build.
    // The stored catalog was downloaded over the previous shipped content and no longer fits this
    // one.
    Catalog shipped = BuildContent("content");
    Engine::Reset();
    Initialize(Settings("content", CatalogUrl()));
    EXPECT_EQ(AssetSystem::catalog()->version(), shipped.version());
    // The stale file has to be deleted, not just passed over, or a later start would meet it
    // again.
    EXPECT_FALSE(File::Exists(dir / "data/AssetCatalog/catalog.json"));
}

// Uses no fixture: the smallest content folder is written by hand, holding a catalog with one
// label and no assets, and the settings name no remote catalog. Check, update and size query must
// then succeed with empty results.
TEST(CatalogCheckTest, WithoutARemoteCatalogThereIsNothingToUpdate) {
    test::ScratchDir dir;
    Catalog empty("Main", "1");
    empty.DeclareLabel("Remote");
    dir.Put("content/catalog.json", empty.ToJson());
    Engine::Reset();
    AssetSettings settings;
    settings.localContentPath = dir / "content";
    settings.cachePath = dir / "cache";
    settings.catalogCachePath = dir / "catalogs";
    // The returned handle is not waited on. The three operations are issued straight away and have
    // to finish once stepping begins.
    AssetSystem::InitializeAsync(settings);
    auto check = AssetSystem::CheckForCatalogUpdates();
    auto update = AssetSystem::UpdateCatalogs();
    // A build without remote content: the label exists and names nothing.
    auto size = AssetSystem::GetDownloadSizeAsync("Remote");
    ASSERT_TRUE(test::StepUntil([&] { return check.IsDone() && update.IsDone() && size.IsDone(); }));
    EXPECT_EQ(size.Status(), AsyncOperationStatus::Succeeded) << size.Error();
    EXPECT_EQ(size.Result(), 0);
    EXPECT_EQ(check.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_TRUE(check.Result().empty());
    EXPECT_FALSE(check.IsValid());  // released on completion
    EXPECT_TRUE(update.Result().empty());
    // Resets the engine while the scratch folder still exists; `dir` goes away when the test
    // returns.
    Engine::Reset();
}

}  // namespace

namespace {

// Runs the same cut-off twice and expects the same requests both times, because the client asks
// for the remaining range without knowing whether the server will honour it. What differs is the
// answer: the rest of the file, or the whole file again.
TEST_F(RemoteContentTest, ACutOffDownloadResumesFromItsOffsetUnlessTheServerIgnoresRanges) {
    const CatalogBundle& prices = Bundle("remote_Data_prices");
    std::string partial = dir / ("data/AssetCache/" + prices.hash + ".partial");
    struct Case {
        const char* what;
        bool serverIgnoresRanges;
    };
    for (const Case c : {Case{"ranges honoured", false}, Case{"ranges ignored", true}}) {
        // Clears what the previous round left. The handle is dropped, so two frames are stepped to
        // let the clear run, and the check that follows stops the test if they were not enough.
        AssetSystem::ClearCacheAsync();
        Frames(2);
        ASSERT_TRUE(CacheFolder().empty()) << c.what;
        ContentFault drop;
        drop.dropAfterBytes = 20000;
        drop.times = 1;
        server->SetFault(BundlePath("remote_Data_prices"), drop);
        server->ClearRequests();
        EXPECT_EQ(Download({"Data/prices"}).Status(), AsyncOperationStatus::Failed) << c.what;
        // This overload throws if the file is missing, so the test also fails when the cut-off
        // left no partial file.
        std::int64_t held = static_cast<std::int64_t>(std::filesystem::file_size(partial));
        EXPECT_GT(held, 0) << c.what;
        // An upper bound and not an equality: what the server sent before the cut need not all
        // have reached the file.
        EXPECT_LE(held, 20000) << c.what;

        // In the first round the cut-off fault is already used up and the server answers normally.
        // In the second it sends the whole bundle despite the range. Appending that to the held
        // bytes would give a file `held` bytes too long, so the client has to start over.
        if (c.serverIgnoresRanges) {
            ContentFault whole;
            whole.ignoreRanges = true;
            server->SetFault(BundlePath("remote_Data_prices"), whole);
        }
        auto again = Download({"Data/prices"});
        ASSERT_EQ(again.Status(), AsyncOperationStatus::Succeeded) << c.what << ": " << again.Error();
        // The second request asked only for the rest; either way the whole bundle was verified.
        EXPECT_EQ(server->ranges(), (std::vector<std::string>{"", "bytes=" + std::to_string(held) + "-"}))
            << c.what;
        EXPECT_EQ(CacheFolder(), std::vector<std::string>{prices.hash + ".bundle"}) << c.what;
        auto text = AssetSystem::LoadAssetAsync<TextAsset>("Data/prices");
        ASSERT_TRUE(Wait(text));
        ASSERT_EQ(text.Status(), AsyncOperationStatus::Succeeded) << text.Error();
        EXPECT_EQ(text.Result()->text, std::string(48 * 1024, 'p')) << c.what;
        // Lets go of the asset before the next round, which could otherwise be handed the loaded
        // copy without reading its freshly downloaded bundle.
        AssetSystem::Release(text);
        server->ClearFaults();
    }
}

TEST_F(RemoteContentTest, ATamperedPartialDownloadIsRefusedAndFetchedAgainWhole) {
    const CatalogBundle& prices = Bundle("remote_Data_prices");
    // Bytes left by an earlier try that are not the bundle's.
    dir.Put("data/AssetCache/" + prices.hash + ".partial", std::string(10000, 'X'));
    auto download = Download({"Data/prices"});
    ASSERT_EQ(download.Status(), AsyncOperationStatus::Succeeded) << download.Error();
    EXPECT_EQ(server->ranges(), (std::vector<std::string>{"bytes=10000-", ""}));
    EXPECT_EQ(CacheFolder(), std::vector<std::string>{prices.hash + ".bundle"});

    // A whole partial file left by a stop before it was kept is checked and kept without a fetch.
    std::vector<std::uint8_t> bytes =
        *File::ReadAllBytes(dir / ("data/AssetCache/" + prices.hash + ".bundle"));
    AssetSystem::ClearCacheAsync();
    Frames(2);
    ASSERT_TRUE(File::WriteAllBytes(dir / ("data/AssetCache/" + prices.hash + ".partial"), bytes));
    server->ClearRequests();
    ASSERT_EQ(Download({"Data/prices"}).Status(), AsyncOperationStatus::Succeeded);
    EXPECT_TRUE(server->requests().empty());
    EXPECT_EQ(CacheFolder(), std::vector<std::string>{prices.hash + ".bundle"});

    // Tampered on the server: refused every time, nothing kept.
    AssetSystem::ClearCacheAsync();
    Frames(2);
    ContentFault corrupt;
    corrupt.corrupt = true;
    server->SetFault(BundlePath("remote_Data_prices"), corrupt);
    EXPECT_EQ(Download({"Data/prices"}).Status(), AsyncOperationStatus::Failed);
    // No partial file may stay either, since a later try would resume from the bad bytes.
    EXPECT_TRUE(CacheFolder().empty());
}

TEST_F(RemoteContentTest, AStalledServerFailsWithinSecondsAndARetrySucceeds) {
    AssetSettings settings = Settings("content", CatalogUrl());
    // The overall timeout is put far out of reach, so the one-second stall limit is what must end
    // the download.
    settings.timeoutMs = 60000;
    settings.stallTimeoutSeconds = 1;
    Initialize(settings);
    // Accepts the connection, then sends nothing.
    ContentFault stall;
    // The server stays silent for 8 seconds. Failing in under 5 shows that the client gave up by
    // itself and did not wait for the answer. The fault applies once, which leaves the retry
    // unhindered.
    stall.delayMs = 8000;
    stall.times = 1;
    server->SetFault(BundlePath("remote_Data_prices"), stall);
    // A steady clock, so a change of the system time cannot distort the measurement.
    auto started = std::chrono::steady_clock::now();
    auto stalled = Download({"Data/prices"});
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(stalled.Status(), AsyncOperationStatus::Failed);
    EXPECT_NE(stalled.Error().find("too slow"), std::string::npos) << stalled.Error();
    EXPECT_LT(seconds, 5.0);
    auto retry = Download({"Data/prices"});
    EXPECT_EQ(retry.Status(), AsyncOperationStatus::Succeeded) << retry.Error();
}

TEST_F(RemoteContentTest, ACacheThatCannotBeWrittenStillServesTheVerifiedBundle) {
    // A plain file stands where a parent folder is needed, so the cache folder cannot be created.
    // Unlike a permission setting, this also holds for a privileged user.
    dir.Put("blocker", "a file where the cache folder should be");
    AssetSettings settings = Settings("content", CatalogUrl());
    settings.cachePath = dir / "blocker/AssetCache";
    Initialize(settings);
    auto shop = AssetSystem::InstantiateAsync("UI/ShopUI/ShopUI");
    ASSERT_TRUE(Wait(shop));
    ASSERT_EQ(shop.Status(), AsyncOperationStatus::Succeeded) << shop.Error();
    EXPECT_EQ(shop.Result()->name(), "ShopUI");
    std::vector<std::string> warnings = log.messages(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);  // the template and the price table it depends on
    for (const std::string& w : warnings)
        EXPECT_NE(
            w.find("could not be kept in the cache at " + settings.cachePath + "; using the downloaded copy"),
            std::string::npos)
            << w;
    // Losing the cache costs a later download but not the content, so it may warn and must not log
    // an error.
    EXPECT_TRUE(log.messages(LogLevel::Error).empty());
}

TEST_F(RemoteContentTest, CatalogFailuresAreOneWarningWithTheirCause) {
    // A row makes the update fail in one way, by transfer or by content; `cause` is text that the
    // single log line must contain.
    struct Case {
        const char* what;
        std::string serverCatalog;  // empty: keep the file, fail the transfer
        ContentFault fault;
        const char* cause;
    };
    ContentFault unavailable;
    unavailable.status = 503;
    std::vector<Case> cases = {
        {"download", "", unavailable, "HTTP 503"},
        {"malformed", "{\"catalogId\": ", ContentFault{}, "is malformed; discarded: "},
    };
    for (const Case& c : cases) {
        log.Clear();
        // For the transfer row some catalog text still has to be served: its hash differs from the
        // running catalog's, so the update sees something new and goes on to the download that
        // fails.
        std::string text = c.serverCatalog.empty() ? "{\"catalogId\": \"Main\", \"v\": 2}" : c.serverCatalog;
        dir.Put("content/remote/catalog.json", text);
        // The hash is made to match the text, so the malformed catalog passes the hash check and
        // is caught by parsing.
        dir.Put("content/remote/catalog.hash", Sha256::Hex(text));
        // The fault covers the catalog but not its hash file, so the update gets as far as
        // fetching the catalog.
        if (c.fault.status) server->SetFault("/catalog.json", c.fault);
        auto update = AssetSystem::UpdateCatalogs();
        ASSERT_TRUE(Wait(update));
        EXPECT_EQ(update.Status(), AsyncOperationStatus::Failed) << c.what;
        std::vector<std::string> lines = log.messages();
        ASSERT_EQ(lines.size(), 1u) << c.what;
        // The list of all messages equals the list of warnings, so the one line is a warning and
        // nothing was logged at another level.
        EXPECT_EQ(log.messages(LogLevel::Warning), lines) << c.what;
        EXPECT_NE(lines[0].find(c.cause), std::string::npos) << lines[0];
        server->ClearFaults();
    }
    // A kept catalog damaged on disk is dropped at the next start with a warning that says so.
    std::string good = *File::ReadAllText(dir / "content/catalog.json");
    // The same catalog with a space added: still valid, but with a new hash, so the update accepts
    // it and stores it.
    dir.Put("content/remote/catalog.json", good + " ");
    dir.Put("content/remote/catalog.hash", Sha256::Hex(good + " "));
    auto update = AssetSystem::UpdateCatalogs();
    ASSERT_TRUE(Wait(update));
    ASSERT_EQ(update.Status(), AsyncOperationStatus::Succeeded) << update.Error();
    // Damages the stored copy but not the hash kept for it, which is the mismatch the next
    // initialization has to notice.
    dir.Put("data/AssetCatalog/catalog.json", "{\"catalogId\": \"Main\" broken");
    log.Clear();
    Initialize(Settings("content", CatalogUrl()));  // as the next start does
    std::vector<std::string> warnings = log.messages(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("Dropping the downloaded content catalog: it does not match the hash", 0), 0u)
        << warnings[0];
}

}  // namespace
