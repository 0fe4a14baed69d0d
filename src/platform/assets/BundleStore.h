#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/assets/AssetSettings.h"
#include "platform/assets/CatalogBundle.h"
#include "platform/assets/LoadedBundle.h"
#include "platform/async/Task.h"
#include "platform/http/HttpProgress.h"

namespace th {

// Gets bundles for the asset system: shipped ones from the app's content folder, remote ones from
// the download cache or, when not cached, from the content server. Every bundle is checked against
// the catalog's size and SHA-256 before anything reads it; a mismatch is reported and the bytes are
// dropped (a corrupt cache file is deleted and fetched again). The same bundle is never read or
// downloaded twice at once. Tasks fail with AssetException.
class BundleStore {
public:
    // The bundle in memory, shared while any asset holds it.
    Task<std::shared_ptr<LoadedBundle>> Acquire(CatalogBundle info, AssetSettings settings);
    // One file of a held bundle, moved out of it: a loaded asset needs its file's bytes no more, so
    // the bundle does not keep them. A file taken before (its asset was let go and is loaded again
    // while the bundle stays held) is read from a fresh load of the bundle, checked as the first.
    // Fails with AssetException when the bundle has no such file.
    Task<std::vector<std::uint8_t>> TakeFile(std::shared_ptr<LoadedBundle> bundle, std::string file,
                                             AssetSettings settings);
    // A remote bundle in the cache, downloaded when it is not there yet.
    Task<void> EnsureCached(CatalogBundle info, AssetSettings settings);
    // Live counters of a download in flight (by bundle hash), or null.
    std::shared_ptr<HttpProgress> DownloadProgress(const std::string& hash) const;
    int loadedCount() const;
    void Reset();

    // True when the bytes have the catalog's size and hash; otherwise `why` says what differs.
    static bool Verify(const CatalogBundle& info, std::span<const std::uint8_t> bytes, std::string& why);

private:
    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;
    struct InFlight {
        Task<Bytes> task;
        std::shared_ptr<HttpProgress> progress;
    };

    Task<std::shared_ptr<LoadedBundle>> Load(CatalogBundle info, AssetSettings settings);
    Task<Bytes> Download(CatalogBundle info, AssetSettings settings);
    static Task<Bytes> RunDownload(CatalogBundle info, AssetSettings settings,
                                   std::shared_ptr<HttpProgress> progress);

    std::map<std::string, std::weak_ptr<LoadedBundle>> loaded_;
    std::map<std::string, Task<std::shared_ptr<LoadedBundle>>> loading_;
    std::map<std::string, InFlight> downloads_;
};

}  // namespace th
