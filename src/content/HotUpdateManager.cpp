/*
 * Runs the update of remote content as a chain of coroutines: check the catalogs, update those
 * that changed, ask for the download size, then download. Each stage sets the shared state, which
 * listeners follow through events and which Busy uses to refuse a second run. Errors end in
 * ReportError and the Failed state rather than leaving the task as exceptions. Failed counts as
 * busy, so after a failure RetryUpdateAsync has to return to Idle before a new check can start. A
 * cancelled run notices its token after its current wait and stops without reporting an outcome.
 */
#include "content/HotUpdateManager.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/assets/AssetSystem.h"
#include "platform/async/Tasks.h"
#include "platform/core/Engine.h"
#include "platform/log/Debug.h"

namespace th {

namespace {

constexpr const char* kUpdateBusy = "当前正在进行更新操作，请稍后再试";
// Used both for asking the size and for downloading, so the size announced covers the same content
// that is fetched.
const std::vector<std::string> kRemoteContentLabel = {"Remote"};

// Waits one frame at a time until the operation is done.
Task<void> UntilOperationDone(const AsyncOperationHandleBase& handle) {
    // The handle is held by reference across the waits, so the caller must keep it alive until
    // this task ends. The callers here await it at once with a local of their own.
    while (!handle.IsDone())
        co_await Tasks::NextFrame();
}

}  // namespace

std::shared_ptr<HotUpdateManager> HotUpdateManager::_instance;
std::mutex HotUpdateManager::_lock;

HotUpdateManager::HotUpdateManager() {
    Debug::Log("热更新管理器初始化");
}

HotUpdateManager& HotUpdateManager::Instance() {
    if (!_instance) {
        std::lock_guard guard(_lock);
        if (!_instance) {
            // This branch runs again after each reset, so the flag keeps the hook from being added
            // a second time.
            static bool hooked = false;
            if (!hooked) {
                hooked = true;
                // A new engine session starts with a new manager (tests, a restarted game loop).
                Engine::AddResetHook([] {
                    std::lock_guard inner(_lock);
                    _instance.reset();
                });
            }
            // Must be owned by a shared_ptr, because the coroutines call shared_from_this.
            _instance = std::make_shared<HotUpdateManager>();
        }
    }
    return *_instance;
}

const char* HotUpdateManager::StateName(UpdateState state) {
    switch (state) {
        case UpdateState::Idle:
            return "Idle";
        case UpdateState::Initializing:
            return "Initializing";
        case UpdateState::CheckingForCatalogUpdates:
            return "CheckingForCatalogUpdates";
        case UpdateState::DownloadingCatalog:
            return "DownloadingCatalog";
        case UpdateState::CheckingForContentUpdates:
            return "CheckingForContentUpdates";
        case UpdateState::DownloadingContent:
            return "DownloadingContent";
        case UpdateState::Completed:
            return "Completed";
        case UpdateState::Failed:
            return "Failed";
    }
    return "Unknown";
}

std::string HotUpdateManager::FormatSize(std::int64_t bytes) {
    static const char* const units[] = {"B", "KB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes);
    int unit = 0;
    // 1023 stays "1023 B" while 1536 becomes "1.5 KB". Division stops at TB, so larger values just
    // grow in that unit.
    if (bytes > 1023)
        while (value >= 1024.0 && unit < 4) {
            value /= 1024.0;
            ++unit;
        }
    char text[64];
    // Rounding comes after the unit is chosen: 1048575 bytes are 1023.999 KB, which prints as
    // "1024 KB" and not as "1 MB".
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string number = text;
    // At most two decimals, trailing zeros dropped ("1.50" is "1.5", "1.00" is "1").
    while (number.find('.') != std::string::npos && (number.back() == '0' || number.back() == '.')) {
        bool point = number.back() == '.';
        number.pop_back();
        // Stripping ends at the decimal point, so "100.00" becomes "100" and keeps the zeros of
        // its whole part.
        if (point) break;
    }
    return number + " " + units[unit];
}

void HotUpdateManager::SetState(UpdateState state) {
    // Setting the current state again calls no listener and logs nothing.
    if (state == _currentState) return;
    // Stored before the callbacks run, so a listener that reads the state sees the new one.
    _currentState = state;
    OnUpdateStateChanged.Invoke(state);
    Debug::Log(std::string("热更新状态变更: ") + StateName(state));
}

void HotUpdateManager::SetProgress(float progress) {
    _updateProgress = std::clamp(progress, 0.0f, 1.0f);
    // Unlike SetState, this calls the listeners even when the value did not change.
    OnProgressChanged.Invoke(_updateProgress);
}

void HotUpdateManager::ReportError(const std::string& errorMessage) {
    Debug::LogError("热更新错误: " + errorMessage);
    // Listeners of OnError run before the change to Failed, so they still see the state from
    // before the report.
    OnError.Invoke(errorMessage);
    SetState(UpdateState::Failed);
}

bool HotUpdateManager::Busy() const {
    return _currentState != UpdateState::Idle && _currentState != UpdateState::Completed;
}

Task<void> HotUpdateManager::InitializeAssetSystemAsync() {
    // Keeps the manager alive while the coroutine is suspended, since an engine reset may drop
    // _instance in the meantime. The other coroutines hold themselves the same way.
    std::shared_ptr<HotUpdateManager> self = shared_from_this();
    if (Busy()) {
        Debug::LogWarning(kUpdateBusy);
        co_return;
    }
    try {
        SetState(UpdateState::Initializing);
        // Initialised already: again with the settings in use, so a test's or the game's stay.
        AsyncOperationHandle<> handle = AssetSystem::isInitialized()
                                            ? AssetSystem::InitializeAsync(AssetSystem::settings())
                                            : AssetSystem::InitializeAsync();
        co_await UntilOperationDone(handle);
        if (handle.Status() != AsyncOperationStatus::Succeeded) {
            ReportError("资源系统初始化失败");
        } else {
            Debug::Log("资源系统初始化成功");
            SetState(UpdateState::Completed);
        }
        AssetSystem::Release(handle);
    } catch (const std::exception& e) {
        ReportError(std::string("资源系统初始化时发生错误: ") + e.what());
    }
}

Task<void> HotUpdateManager::CheckForCatalogUpdatesAsync() {
    std::shared_ptr<HotUpdateManager> self = shared_from_this();
    if (Busy()) {
        Debug::LogWarning(kUpdateBusy);
        co_return;
    }
    // The token is taken once and passed down the chain. CancelUpdate replaces the source, so
    // reading it again later would give the token of a newer run.
    CancellationToken token = _cancellationTokenSource.Token();
    try {
        SetState(UpdateState::CheckingForCatalogUpdates);
        Debug::Log("正在检查目录更新...");
        AsyncOperationHandle<std::vector<std::string>> check = AssetSystem::CheckForCatalogUpdates(false);
        co_await UntilOperationDone(check);
        // Checked before the result is looked at: CancelUpdate has already set Failed, and going
        // on would overwrite that state.
        if (token.IsCancellationRequested()) {
            AssetSystem::Release(check);
            co_return;
        }
        if (check.Status() != AsyncOperationStatus::Succeeded) {
            ReportError("检查目录更新失败");
        } else if (check.Result().empty()) {
            Debug::Log("没有发现目录更新");
            // With the catalogs up to date there may still be content to fetch, so the chain goes
            // on to the size check.
            co_await CheckForContentUpdatesAsync(token);
        } else {
            std::vector<std::string> catalogs = check.Result();
            Debug::Log("发现 " + std::to_string(catalogs.size()) + " 个目录需要更新");
            SetState(UpdateState::DownloadingCatalog);
            AsyncOperationHandle<std::vector<std::string>> update =
                AssetSystem::UpdateCatalogs(catalogs, false);
            // Polls here instead of using UntilOperationDone in order to report progress on each
            // frame.
            while (!update.IsDone()) {
                SetProgress(update.PercentComplete());
                co_await Tasks::NextFrame();
            }
            if (token.IsCancellationRequested()) {
                AssetSystem::Release(update);
            } else if (update.Status() == AsyncOperationStatus::Succeeded) {
                Debug::Log("目录更新成功");
                // Released before the content check, which may go on for a whole download; the
                // handle of the first check is kept until the chain returns.
                AssetSystem::Release(update);
                co_await CheckForContentUpdatesAsync(token);
            } else {
                ReportError("目录更新失败");
                AssetSystem::Release(update);
            }
        }
        AssetSystem::Release(check);
    } catch (const std::exception& e) {
        ReportError(std::string("检查目录更新时发生错误: ") + e.what());
    }
}

// Has no Busy check, because it runs as a later stage of a run that already made the state busy.
Task<void> HotUpdateManager::CheckForContentUpdatesAsync(CancellationToken token) {
    std::shared_ptr<HotUpdateManager> self = shared_from_this();
    try {
        SetState(UpdateState::CheckingForContentUpdates);
        AsyncOperationHandle<std::int64_t> size = AssetSystem::GetDownloadSizeAsync(kRemoteContentLabel);
        co_await UntilOperationDone(size);
        if (token.IsCancellationRequested()) {
            AssetSystem::Release(size);
            co_return;
        }
        if (size.Status() != AsyncOperationStatus::Succeeded) {
            ReportError("检查内容更新大小失败");
            AssetSystem::Release(size);
            co_return;
        }
        // Kept in a member because the download stage works out its byte count from it.
        _totalDownloadSize = size.Result();
        OnDownloadSizeChanged.Invoke(0, _totalDownloadSize);
        if (_totalDownloadSize <= 0) {
            Debug::Log("没有发现内容更新");
            // The state changes before the event, so a listener of OnUpdateCompleted finds the
            // manager no longer busy. The argument false says that nothing was downloaded.
            SetState(UpdateState::Completed);
            OnUpdateCompleted.Invoke(false);
        } else {
            Debug::Log("发现内容更新，大小: " + FormatSize(_totalDownloadSize));
            co_await DownloadContentUpdatesAsync(kRemoteContentLabel, token);
        }
        AssetSystem::Release(size);
    } catch (const std::exception& e) {
        ReportError(std::string("检查内容更新时发生错误: ") + e.what());
    }
}

Task<void> HotUpdateManager::DownloadContentUpdatesAsync(std::vector<std::string> keysToDownload,
                                                         CancellationToken token) {
    std::shared_ptr<HotUpdateManager> self = shared_from_this();
    try {
        SetState(UpdateState::DownloadingContent);
        AsyncOperationHandle<> download =
            AssetSystem::DownloadDependenciesAsync(std::move(keysToDownload), MergeMode::Union, false);
        // A cancelled run keeps looping until the download is done, but silently, and only then
        // gives the handle back.
        while (!download.IsDone()) {
            if (!token.IsCancellationRequested()) {
                float percent = download.PercentComplete();
                SetProgress(percent);
                // An estimate from the fraction done: 0.25 of 2000000 bytes gives 500000. The
                // product is taken in double because a float cannot hold large byte counts
                // exactly.
                _downloadedSize = static_cast<std::int64_t>(static_cast<double>(percent) *
                                                            static_cast<double>(_totalDownloadSize));
                OnDownloadSizeChanged.Invoke(_downloadedSize, _totalDownloadSize);
            }
            co_await Tasks::NextFrame();
        }
        if (token.IsCancellationRequested()) {
            // Abandoned: the download ran on, its outcome belongs to nobody.
        } else if (download.Status() != AsyncOperationStatus::Succeeded) {
            ReportError("内容更新下载失败");
        } else {
            Debug::Log("内容更新下载完成");
            // The loop ends without reporting the finished state, so the full value is sent here.
            SetProgress(1.0f);
            SetState(UpdateState::Completed);
            OnUpdateCompleted.Invoke(true);
        }
        AssetSystem::Release(download);
    } catch (const std::exception& e) {
        ReportError(std::string("下载内容更新时发生错误: ") + e.what());
    }
}

// Stands apart from the update chain: it neither checks Busy nor changes the state, and an
// exception is only logged, without OnError.
Task<void> HotUpdateManager::ClearCacheAsync() {
    std::shared_ptr<HotUpdateManager> self = shared_from_this();
    try {
        Debug::Log("正在清理缓存...");
        AssetSystem::ClearCacheAsync();
        // A fixed pause; nothing returned by the clear call is read here.
        co_await Tasks::Delay(100, DelayKind::RealTime);
        Debug::Log("缓存清理操作已执行");
    } catch (const std::exception& e) {
        Debug::LogError(std::string("清理缓存时发生错误: ") + e.what());
    }
}

void HotUpdateManager::CancelUpdate() {
    switch (_currentState) {
        case UpdateState::CheckingForCatalogUpdates:
        case UpdateState::DownloadingCatalog:
        case UpdateState::CheckingForContentUpdates:
        case UpdateState::DownloadingContent:
            break;
        // Initialization cannot be cancelled, and in Idle, Completed or Failed there is nothing to
        // stop.
        default:
            return;
    }
    // Cancelling comes first, so that it reaches the token held by the running chain. The fresh
    // source then gives the next run a token that is not already cancelled.
    _cancellationTokenSource.Cancel();
    _cancellationTokenSource = CancellationTokenSource();
    Debug::Log("更新操作已取消");
    SetState(UpdateState::Failed);
}

Task<void> HotUpdateManager::RetryUpdateAsync() {
    std::shared_ptr<HotUpdateManager> self = shared_from_this();
    if (_currentState != UpdateState::Failed) co_return;
    // Needed because Busy would refuse the check while the state is Failed. A retry starts over
    // from the catalogs, whichever stage failed.
    SetState(UpdateState::Idle);
    co_await CheckForCatalogUpdatesAsync();
}

}  // namespace th
