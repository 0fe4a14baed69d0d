#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "content/HotUpdateEvent.h"
#include "platform/async/CancellationTokenSource.h"
#include "platform/async/Task.h"

namespace th {

// Brings the app's content up to date through the keyed asset system: checks the remote catalog,
// downloads an updated catalog, measures the remote content (label "Remote") still missing and
// downloads it, telling its listeners the state, progress, sizes, errors and the end. A download
// that breaks resumes where it stopped on the next try (the asset system keeps what arrived).
//
// One update at a time: the two public flows refuse to start while another runs. Everything runs on
// the main loop. The instance is process-wide; an engine reset replaces it.
class HotUpdateManager : public std::enable_shared_from_this<HotUpdateManager> {
public:
    enum class UpdateState : std::int32_t {
        Idle = 0,
        Initializing = 1,
        CheckingForCatalogUpdates = 2,
        DownloadingCatalog = 3,
        CheckingForContentUpdates = 4,
        DownloadingContent = 5,
        Completed = 6,
        Failed = 7,
    };

    static HotUpdateManager& Instance();
    static const char* StateName(UpdateState state);
    // "1.5 KB": bytes in B, KB, MB, GB or TB with at most two decimals.
    static std::string FormatSize(std::int64_t bytes);

    UpdateState CurrentState() const { return _currentState; }
    float UpdateProgress() const { return _updateProgress; }
    std::int64_t TotalDownloadSize() const { return _totalDownloadSize; }
    std::int64_t DownloadedSize() const { return _downloadedSize; }

    HotUpdateEvent<UpdateState> OnUpdateStateChanged;
    HotUpdateEvent<float> OnProgressChanged;
    HotUpdateEvent<std::int64_t, std::int64_t> OnDownloadSizeChanged;
    HotUpdateEvent<const std::string&> OnError;
    // True when content was downloaded, false when there was nothing to download.
    HotUpdateEvent<bool> OnUpdateCompleted;

    Task<void> InitializeAssetSystemAsync();
    // The whole update: catalogs, then content.
    Task<void> CheckForCatalogUpdatesAsync();
    Task<void> ClearCacheAsync();
    // Abandons a running update (the asset system's operations finish on their own; their results
    // are ignored).
    void CancelUpdate();
    Task<void> RetryUpdateAsync();

    HotUpdateManager();

private:
    static std::shared_ptr<HotUpdateManager> _instance;
    static std::mutex _lock;

    Task<void> CheckForContentUpdatesAsync(CancellationToken token);
    Task<void> DownloadContentUpdatesAsync(std::vector<std::string> keysToDownload, CancellationToken token);
    void SetState(UpdateState state);
    void SetProgress(float progress);
    void ReportError(const std::string& errorMessage);
    bool Busy() const;

    UpdateState _currentState = UpdateState::Idle;
    float _updateProgress = 0.0f;
    std::int64_t _totalDownloadSize = 0;
    std::int64_t _downloadedSize = 0;
    CancellationTokenSource _cancellationTokenSource;
};

}  // namespace th
