/*
 * Carries one operation from running to ended to released. Succeed or Fail settles the outcome
 * once, and Finish then freezes the download figures, runs the callbacks and wakes the waiting
 * tasks. The releaser runs when both the end and the last Release have happened, in whichever
 * order they come.
 */
#include "platform/assets/AssetOperation.h"

#include <algorithm>
#include <utility>

namespace th {

AssetOperation::AssetOperation(std::string name, std::type_index resultType)
    : name_(std::move(name)), resultType_(resultType) {}

float AssetOperation::percentComplete() const {
    if (isDone()) return 1.0f;
    if (!progressSource_) return 0.0f;
    return std::clamp(progressSource_(), 0.0f, 1.0f);
}

DownloadStatus AssetOperation::downloadStatus() const {
    if (isDone() || !downloadSource_) return finalDownload_;
    return downloadSource_();
}

void AssetOperation::OnCompleted(std::function<void()> callback) {
    if (isDone()) {
        callback();
    } else {
        completed_.push_back(std::move(callback));
    }
}

void AssetOperation::Succeed(std::any result, std::function<void()> releaser) {
    if (isDone()) return;
    result_ = std::move(result);
    releaser_ = std::move(releaser);
    status_ = AsyncOperationStatus::Succeeded;
    Finish();
}

void AssetOperation::Fail(std::string error) {
    if (isDone()) return;
    error_ = std::move(error);
    status_ = AsyncOperationStatus::Failed;
    Finish();
}

void AssetOperation::Finish() {
    // The last reading is taken before the sources are dropped, which also frees whatever they
    // captured.
    if (downloadSource_) finalDownload_ = downloadSource_();
    finalDownload_.isDone = true;
    if (status_ == AsyncOperationStatus::Succeeded)
        finalDownload_.downloadedBytes = finalDownload_.totalBytes;
    progressSource_ = nullptr;
    downloadSource_ = nullptr;
    // Released while it ran: what it just got goes straight back.
    if (released_) RunReleaser();
    // Moved out first, so the loop does not walk a list that a callback could change.
    auto callbacks = std::move(completed_);
    completed_.clear();
    for (auto& cb : callbacks)
        cb();
    done_.TrySetResult();
}

void AssetOperation::Acquire() {
    if (!released_) ++references_;
}

bool AssetOperation::Release() {
    if (released_) return false;
    // With two references the first Release only counts down to 1 and lets nothing go.
    if (--references_ > 0) return true;
    released_ = true;
    if (isDone()) RunReleaser();
    return true;
}

void AssetOperation::RunReleaser() {
    // Emptied before it is called, so it runs once at most.
    auto releaser = std::move(releaser_);
    releaser_ = nullptr;
    if (!releaser) return;
    // The result named what was held (an asset, an instance): it is gone now.
    result_.reset();
    releaser();
}

}  // namespace th
