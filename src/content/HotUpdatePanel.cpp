/*
 * Opens the download screen once a start-up check reaches content download, then redraws it from
 * the hot update manager. OnEnable registers listeners whose callbacks feed OnState and OnSizes;
 * both end in Refresh, which reads the manager's totals into a View that Display paints. OnSizes
 * also collects the samples behind speed, so it stores them before it calls Refresh. Update
 * watches the completion time and destroys the object after closeDelay.
 */
#include "content/HotUpdatePanel.h"

#include <algorithm>
#include <memory>

#include "content/ResourceManager.h"
#include "platform/assets/AssetSystem.h"
#include "platform/async/Tasks.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace th {

TH_COMPONENT(HotUpdatePanel, TitleText, SizeText, ProgressFill, ProgressText, SpeedText, ErrorText,
             RetryButton, closeDelay)
    .Method("Retry", &HotUpdatePanel::Retry);

namespace {

// The speed is measured over this much real time.
constexpr double kUpdateSpeedWindowSeconds = 1.5;

// Skips a text that isn't assigned, so a screen laid out without some of these fields still works.
void SetPanelText(const Ptr<Text>& text, const std::string& value) {
    if (text) text->text = value;
}

Task<void> OpenUpdatePanel() {
    Task<Ptr<GameObject>> load = ResourceManager::Instance()->LoadUI(HotUpdatePanel::kPanelName);
    Ptr<GameObject> panel = co_await load;
    if (!panel) co_return;
    // The update outlives scene switches; so does its screen.
    SceneManager::DontDestroyOnLoad(panel.get());
}

Task<void> CheckForUpdateWhenReady() {
    std::function<bool()> ready = [] { return AssetSystem::isInitialized(); };
    co_await Tasks::WaitUntil(ready);
    HotUpdateManager& manager = HotUpdateManager::Instance();
    // Add returns the id only after the callback has been built, so the callback reads it through
    // this shared slot.
    auto listener = std::make_shared<std::uint64_t>(0);
    *listener = manager.OnUpdateStateChanged.Add([listener](HotUpdateManager::UpdateState state) {
        if (state != HotUpdateManager::UpdateState::DownloadingContent) return;
        // Unhooks at the first download, so that a retry entering DownloadingContent again doesn't
        // open a second screen.
        HotUpdateManager::Instance().OnUpdateStateChanged.Remove(*listener);
        OpenUpdatePanel().Forget();
    });
    co_await manager.CheckForCatalogUpdatesAsync();
}

}  // namespace

void HotUpdatePanel::WatchStartUp() {
    CheckForUpdateWhenReady().Forget();
}

void HotUpdatePanel::OnEnable() {
    HotUpdateManager& manager = HotUpdateManager::Instance();
    Ptr<HotUpdatePanel> self = this;
    stateListener_ = manager.OnUpdateStateChanged.Add([self](HotUpdateManager::UpdateState state) {
        if (self) self->OnState(state);
    });
    sizeListener_ = manager.OnDownloadSizeChanged.Add([self](std::int64_t downloaded, std::int64_t total) {
        if (self) self->OnSizes(downloaded, total);
    });
    errorListener_ = manager.OnError.Add([self](const std::string& error) {
        if (self) self->lastError_ = error;  // already in the log; the screen keeps its own words
    });
    samples_.clear();
    // The screen loads after the download state was announced, so it reads the current values
    // instead of waiting for the next event.
    Refresh();
}

void HotUpdatePanel::OnDisable() {
    Unsubscribe();
}

void HotUpdatePanel::Unsubscribe() {
    HotUpdateManager& manager = HotUpdateManager::Instance();
    manager.OnUpdateStateChanged.Remove(stateListener_);
    manager.OnDownloadSizeChanged.Remove(sizeListener_);
    manager.OnError.Remove(errorListener_);
    stateListener_ = sizeListener_ = errorListener_ = 0;
}

void HotUpdatePanel::OnState(HotUpdateManager::UpdateState state) {
    if (state == HotUpdateManager::UpdateState::Completed) completedAt_ = Time::realtimeSinceStartup();
    if (state == HotUpdateManager::UpdateState::DownloadingContent) {
        lastError_.clear();
        samples_.clear();
    }
    Refresh();
}

void HotUpdatePanel::OnSizes(std::int64_t downloaded, std::int64_t) {
    double now = Time::realtimeSinceStartup();
    // A byte count below the last one would make the speed negative, so the window starts over.
    if (!samples_.empty() && downloaded < samples_.back().second) samples_.clear();  // a new try
    samples_.emplace_back(now, downloaded);
    // Two samples always stay, since speed needs a pair. With samples at 10.0, 10.5 and 11.6
    // seconds, the first is 1.6 seconds old and goes; the other two remain.
    while (samples_.size() > 2 && now - samples_.front().first > kUpdateSpeedWindowSeconds)
        samples_.pop_front();
    Refresh();
}

double HotUpdatePanel::speed() const {
    if (samples_.size() < 2) return 0.0;
    double seconds = samples_.back().first - samples_.front().first;
    // Samples taken at the same clock reading would divide by zero.
    if (seconds <= 0.0) return 0.0;
    return static_cast<double>(samples_.back().second - samples_.front().second) / seconds;
}

void HotUpdatePanel::Refresh() {
    HotUpdateManager& manager = HotUpdateManager::Instance();
    View view;
    view.state = manager.CurrentState();
    view.total = manager.TotalDownloadSize();
    view.downloaded = manager.DownloadedSize();
    view.bytesPerSecond = speed();
    Display(view);
}

void HotUpdatePanel::Display(const View& view) {
    bool done = view.state == HotUpdateManager::UpdateState::Completed;
    bool failed = view.state == HotUpdateManager::UpdateState::Failed;
    std::int64_t total = std::max<std::int64_t>(view.total, 0);
    // The clamp needs an upper bound no lower than zero, hence the floored total above. A
    // completed update shows the full size even when the last reported count fell short.
    std::int64_t downloaded = done ? total : std::clamp<std::int64_t>(view.downloaded, 0, total);

    SetPanelText(TitleText, failed ? "Download paused" : done ? "All set!" : "Fresh rooms are on the way");
    SetPanelText(SizeText, total > 0 ? "Update size: " + HotUpdateManager::FormatSize(total)
                                     : "Checking for new content");
    // Dividing as doubles keeps the fraction: 50 of 200 bytes gives 0.25, where integer division
    // would give 0. A zero total leaves the bar empty until the update is done.
    float part =
        total > 0 ? static_cast<float>(static_cast<double>(downloaded) / static_cast<double>(total)) : 0.0f;
    if (ProgressFill) ProgressFill->SetFillAmount(done ? 1.0f : part);
    SetPanelText(ProgressText,
                 HotUpdateManager::FormatSize(downloaded) + " / " + HotUpdateManager::FormatSize(total));
    SetPanelText(SpeedText,
                 failed || done || view.bytesPerSecond <= 0.0
                     ? std::string()
                     : HotUpdateManager::FormatSize(static_cast<std::int64_t>(view.bytesPerSecond)) + "/s");
    SetPanelText(ErrorText, failed ? "The download stopped. Please try again." : std::string());
    if (RetryButton) RetryButton->SetActive(failed);
}

void HotUpdatePanel::Retry() {
    // Only a failed update can be retried; a press in another state does nothing.
    if (HotUpdateManager::Instance().CurrentState() != HotUpdateManager::UpdateState::Failed) return;
    lastError_.clear();
    HotUpdateManager::Instance().RetryUpdateAsync().Forget();
    Refresh();
}

void HotUpdatePanel::Update() {
    if (completedAt_ >= 0.0 && Time::realtimeSinceStartup() - completedAt_ >= closeDelay) {
        // Back to the negative mark for "not completed", so the branch doesn't run again for the
        // same completion.
        completedAt_ = -1.0;
        Object::Destroy(gameObject());
    }
}

}  // namespace th
