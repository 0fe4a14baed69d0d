/*
 * Turns catalog bundle entries into verified, parsed bundles, read from the app's content, the
 * download cache or the content server. Acquire shares live bundles and running loads, Load picks
 * the source, and Download shares one transfer among its callers while RunDownload does the work.
 * All the maps are keyed by content hash, and loaded bundles are held weakly, so their lifetime
 * belongs to the callers. The maps have no lock, so calls belong on the main thread.
 */
#include "platform/assets/BundleStore.h"

#include <exception>
#include <utility>

#include "platform/assets/AssetCache.h"
#include "platform/assets/AssetException.h"
#include "platform/assets/Sha256.h"
#include "platform/http/HttpClient.h"
#include "platform/log/Debug.h"
#include "platform/storage/File.h"

namespace th {

// Compares the size first, which spares hashing a truncated file. The hashes are compared as text,
// so the catalog must spell them exactly as Sha256::Hex does. `why` is written only on failure.
bool BundleStore::Verify(const CatalogBundle& info, std::span<const std::uint8_t> bytes, std::string& why) {
    if (static_cast<std::int64_t>(bytes.size()) != info.size) {
        why = "expected " + std::to_string(info.size) + " bytes, got " + std::to_string(bytes.size());
        return false;
    }
    std::string hash = Sha256::Hex(bytes);
    if (hash != info.hash) {
        why = "expected SHA-256 " + info.hash + ", got " + hash;
        return false;
    }
    return true;
}

// Gives the live bundle if someone still holds it, otherwise joins the running load of the same
// hash or starts one. A caller that joins gets the result of the first caller's settings.
Task<std::shared_ptr<LoadedBundle>> BundleStore::Acquire(CatalogBundle info, AssetSettings settings) {
    if (auto it = loaded_.find(info.hash); it != loaded_.end()) {
        if (auto live = it->second.lock()) co_return live;
    }
    std::string hash = info.hash;
    auto it = loading_.find(hash);
    if (it == loading_.end()) it = loading_.emplace(hash, Load(std::move(info), std::move(settings))).first;
    // A copy of the task, because the map may change during the wait and leave `it` dangling.
    Task<std::shared_ptr<LoadedBundle>> task = it->second;
    std::shared_ptr<LoadedBundle> bundle;
    std::exception_ptr failure;
    try {
        bundle = co_await task;
    } catch (...) {
        // Held until the map entry is gone: a failed task left in loading_ would hand its old
        // failure to every later caller.
        failure = std::current_exception();
    }
    // Several waiters wake from one task and the first erases the entry. The state comparison
    // keeps the others from erasing a newer load that has since started under the same hash.
    if (auto again = loading_.find(hash); again != loading_.end() && again->second.state() == task.state())
        loading_.erase(again);
    if (failure) std::rethrow_exception(failure);
    loaded_[hash] = bundle;
    co_return bundle;
}

Task<std::shared_ptr<LoadedBundle>> BundleStore::Load(CatalogBundle info, AssetSettings settings) {
    std::vector<std::uint8_t> bytes;
    std::string source;
    std::string why;
    if (info.location == BundleLocation::Local) {
        source = settings.localContentPath + "/bundles/" + info.file;
        std::optional<std::vector<std::uint8_t>> read = File::ReadAllBytes(source);
        if (!read)
            throw AssetException("bundle '" + info.name + "' is missing from the app's content (" + source +
                                 ")");
        // A damaged local bundle ends the load, as there is no other source for it; a damaged
        // cached one below is replaced by a download.
        if (!Verify(info, *read, why)) {
            std::string message =
                "bundle '" + info.name + "' (" + source + ") failed its integrity check (" + why + ")";
            Debug::LogError(message);
            throw AssetException(message);
        }
        bytes = std::move(*read);
    } else {
        AssetCache cache(settings.cachePath);
        source = cache.PathFor(info);
        bool cached = false;
        if (std::optional<std::vector<std::uint8_t>> read = cache.Read(info)) {
            if (Verify(info, *read, why)) {
                bytes = std::move(*read);
                cached = true;
            } else {
                cache.Remove(info);
                Debug::LogWarning("Cached bundle '" + info.name + "' failed its integrity check (" + why +
                                  "); discarded, downloading it again");
            }
        }
        if (!cached) {
            Bytes downloaded = co_await Download(info, settings);
            // Copied, not moved: the downloaded bytes are const and shared with everyone waiting
            // on the same transfer.
            bytes = *downloaded;
            source = settings.remoteBaseUrl() + info.file;
        }
    }
    std::string error;
    std::optional<AssetBundle> content = AssetBundle::Parse(bytes, error);
    if (!content) throw AssetException("bundle '" + info.name + "' (" + source + ") is malformed: " + error);
    co_return std::make_shared<LoadedBundle>(LoadedBundle{std::move(info), std::move(*content)});
}

// Hands over one file's bytes. When the bundle lists the file but Take has no bytes to give, the
// bundle is loaded again and the file comes from that copy.
Task<std::vector<std::uint8_t>> BundleStore::TakeFile(std::shared_ptr<LoadedBundle> bundle, std::string file,
                                                      AssetSettings settings) {
    if (std::optional<std::vector<std::uint8_t>> bytes = bundle->content.Take(file))
        co_return std::move(*bytes);
    if (!bundle->content.Lists(file))
        throw AssetException("bundle '" + bundle->info.name + "' holds no file \"" + file + "\"");
    // Goes to Load directly, since Acquire would return the same live bundle that just came up
    // empty. The fresh copy is not entered in loaded_ and is dropped when this call ends.
    std::shared_ptr<LoadedBundle> fresh = co_await Load(bundle->info, std::move(settings));
    std::optional<std::vector<std::uint8_t>> bytes = fresh->content.Take(file);
    if (!bytes) throw AssetException("bundle '" + bundle->info.name + "' holds no file \"" + file + "\"");
    co_return std::move(*bytes);
}

// Fetches without parsing. It also succeeds when the cache could not keep the bundle, because
// RunDownload only warns about that.
Task<void> BundleStore::EnsureCached(CatalogBundle info, AssetSettings settings) {
    if (info.location != BundleLocation::Remote || AssetCache(settings.cachePath).Contains(info)) co_return;
    co_await Download(std::move(info), std::move(settings));
}

Task<BundleStore::Bytes> BundleStore::Download(CatalogBundle info, AssetSettings settings) {
    std::string hash = info.hash;
    auto it = downloads_.find(hash);
    if (it == downloads_.end()) {
        auto progress = std::make_shared<HttpProgress>();
        // Set from the catalog before the request starts, so DownloadProgress can report a total
        // before the server answers.
        progress->total = info.size;
        Task<Bytes> started = RunDownload(std::move(info), std::move(settings), progress);
        it = downloads_.emplace(hash, InFlight{started, progress}).first;
    }
    Task<Bytes> task = it->second.task;
    Bytes bytes;
    std::exception_ptr failure;
    try {
        bytes = co_await task;
    } catch (...) {
        failure = std::current_exception();
    }
    // Same rule as in Acquire: erase only the entry of the transfer this call waited for.
    if (auto again = downloads_.find(hash);
        again != downloads_.end() && again->second.task.state() == task.state())
        downloads_.erase(again);
    if (failure) std::rethrow_exception(failure);
    co_return bytes;
}

namespace {

HttpRequest BundleRequest(const CatalogBundle& info, const AssetSettings& settings,
                          const std::shared_ptr<HttpProgress>& progress) {
    HttpRequest request;
    request.url = settings.remoteBaseUrl() + info.file;
    request.connectTimeoutMs = settings.connectTimeoutMs;
    request.timeoutMs = settings.timeoutMs;
    request.lowSpeedTimeSeconds = settings.stallTimeoutSeconds;
    request.caFile = settings.caFile;
    // A body longer than the catalog's size could not pass Verify anyway.
    request.maxBytes = info.size;
    request.progress = progress;
    return request;
}

// Logs the one line a failed download gets and gives the exception that carries the same text.
AssetException DownloadFailure(const std::string& message) {
    Debug::LogWarning(message);
    return AssetException(message);
}

}  // namespace

// Downloads into "<hash>.partial" in the cache, resuming after the bytes an earlier try left there
// (a range request; a server that ignores ranges sends the whole bundle and the file starts over).
// The whole file is verified before it becomes the cached bundle. When the cache cannot be
// written the bundle is downloaded into memory, verified the same way and used without caching.
Task<BundleStore::Bytes> BundleStore::RunDownload(CatalogBundle info, AssetSettings settings,
                                                  std::shared_ptr<HttpProgress> progress) {
    AssetCache cache(settings.cachePath);
    bool toFile = cache.Prepare();
    std::string url = settings.remoteBaseUrl() + info.file;
    // Every `continue` below requires attempt 0, so at most two requests are made. The request is
    // rebuilt on each pass because GetAsync takes it by move.
    for (int attempt = 0;; ++attempt) {
        HttpRequest request = BundleRequest(info, settings, progress);
        std::int64_t held = toFile ? cache.PartialSize(info) : 0;
        if (held == info.size && attempt == 0) {
            // Whole but not yet kept (the app stopped before the last step): keep it if it checks out.
            std::optional<std::vector<std::uint8_t>> whole = File::ReadAllBytes(cache.PartialPathFor(info));
            std::string why;
            if (whole && Verify(info, *whole, why) && cache.CommitPartial(info))
                co_return std::make_shared<const std::vector<std::uint8_t>>(std::move(*whole));
        }
        // For a 1000-byte bundle, 400 held bytes resume at 400, while 1200, or 1000 that were not
        // kept above, are deleted and the download starts at 0.
        if (held >= info.size) {
            cache.RemovePartial(info);  // too long, or whole and wrong: start over
            held = 0;
        }
        if (toFile) {
            request.bodyFile = cache.PartialPathFor(info);
            request.resumeFrom = held;
        }
        HttpResponse response = co_await HttpClient::GetAsync(std::move(request));
        if (response.bodyFileFailed && attempt == 0) {
            toFile = false;  // the cache folder takes no files: download into memory
            continue;
        }
        if (response.status == 416 && held > 0 && attempt == 0) {
            cache.RemovePartial(info);  // the server's copy is shorter than what we hold
            continue;
        }
        // The partial file stays in place here, so the next call can resume from it.
        if (!response.ok()) {
            std::string resumed = held > 0 ? " (resuming after " + std::to_string(held) + " bytes)" : "";
            throw DownloadFailure("could not download bundle '" + info.name + "' from " + url + resumed +
                                  ": " + response.Describe());
        }
        std::vector<std::uint8_t> bytes;
        if (toFile) {
            // Reads the whole file, since a resumed response brings only the missing part and the
            // hash covers all of it. An unreadable file leaves `bytes` empty and is left for
            // Verify to judge.
            std::optional<std::vector<std::uint8_t>> read = File::ReadAllBytes(cache.PartialPathFor(info));
            if (read) bytes = std::move(*read);
        } else {
            bytes = std::move(response.body);
        }
        std::string why;
        if (Verify(info, bytes, why)) {
            // The cache only saves a later download: a bundle it cannot keep is still used.
            if (!toFile || !cache.CommitPartial(info))
                Debug::LogWarning("Bundle '" + info.name + "' could not be kept in the cache at " +
                                  cache.folder() + "; using the downloaded copy");
            co_return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
        }
        // Removed before the retry, so the next pass finds nothing held and asks for the whole
        // bundle. If 400 old bytes plus 600 new ones fail the check, the second pass fetches all
        // 1000; a failure there is final.
        if (toFile) cache.RemovePartial(info);
        // Resumed bytes may be what is wrong: one whole download before giving up.
        if (response.resumed && attempt == 0) continue;
        throw DownloadFailure("bundle '" + info.name + "' from " + url + " failed its integrity check (" +
                              why + "); discarded");
    }
}

// Null when no transfer of that hash is running. The result is shared, so it stays readable after
// the transfer's entry is erased.
std::shared_ptr<HttpProgress> BundleStore::DownloadProgress(const std::string& hash) const {
    auto it = downloads_.find(hash);
    return it == downloads_.end() ? nullptr : it->second.progress;
}

// Counts only bundles somebody still holds; entries of released ones stay in the map until the
// same hash is loaded again or Reset runs.
int BundleStore::loadedCount() const {
    int count = 0;
    for (const auto& [hash, bundle] : loaded_)
        count += bundle.expired() ? 0 : 1;
    return count;
}

// Forgets everything without cancelling it: bundles already handed out live on with their holders,
// and waiting calls keep their own copy of the task.
void BundleStore::Reset() {
    loaded_.clear();
    loading_.clear();
    downloads_.clear();
}

}  // namespace th
