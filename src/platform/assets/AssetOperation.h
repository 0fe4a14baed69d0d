#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/assets/AsyncOperationStatus.h"
#include "platform/assets/DownloadStatus.h"
#include "platform/async/CompletionSource.h"
#include "platform/async/Task.h"

namespace th {

// The state shared by every copy of one operation handle: what it is doing, how far it got, how it
// ended, its result and what it holds on to (loaded assets, an instance, a scene) until released.
//
// Release rules: an operation starts with one reference; Acquire adds one, Release drops one. When
// the last goes the operation is released: what it holds is let go (for a running operation, as
// soon as it ends), and releasing again is refused. A released operation still tells how it ended;
// an asset or instance it held no longer shows in its result.
class AssetOperation {
public:
    AssetOperation(std::string name, std::type_index resultType);
    AssetOperation(const AssetOperation&) = delete;
    AssetOperation& operator=(const AssetOperation&) = delete;

    const std::string& name() const { return name_; }
    AsyncOperationStatus status() const { return status_; }
    bool isDone() const { return status_ != AsyncOperationStatus::None; }
    // 0..1; 1 once done.
    float percentComplete() const;
    DownloadStatus downloadStatus() const;
    const std::string& error() const { return error_; }
    const std::any& result() const { return result_; }
    std::type_index resultType() const { return resultType_; }
    bool released() const { return released_; }
    int referenceCount() const { return references_; }

    // Ends when the operation does, whatever the outcome; never fails.
    Task<void> WhenDone() const { return done_.task(); }
    // Runs once it is done (at once when it already is), on the main thread.
    void OnCompleted(std::function<void()> callback);

    // --- asset system internals ---
    void SetProgressSource(std::function<float()> source) { progressSource_ = std::move(source); }
    void SetDownloadSource(std::function<DownloadStatus()> source) { downloadSource_ = std::move(source); }
    // Ends the operation. `releaser` lets go of what the result holds; it runs on release.
    void Succeed(std::any result, std::function<void()> releaser = {});
    void Fail(std::string error);
    void Acquire();
    // False (nothing changes) when already released.
    bool Release();

private:
    void Finish();
    void RunReleaser();

    std::string name_;
    std::type_index resultType_;
    AsyncOperationStatus status_ = AsyncOperationStatus::None;
    std::string error_;
    std::any result_;
    std::function<float()> progressSource_;
    std::function<DownloadStatus()> downloadSource_;
    DownloadStatus finalDownload_;
    std::function<void()> releaser_;
    std::vector<std::function<void()>> completed_;
    CompletionSource<void> done_;
    int references_ = 1;
    bool released_ = false;
};

}  // namespace th
