#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>

#include "content/HotUpdateManager.h"
#include "platform/async/Task.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ptr.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace th {

// The screen of a content update found at start ("UI/HotUpdateUI/HotUpdateUI"): the update's size,
// a progress bar with the bytes so far and the speed, and a retry button when the download fails.
// It follows the hot update manager while it is enabled and closes itself a moment after the
// update completes.
class HotUpdatePanel : public Behaviour {
public:
    static constexpr const char* kPanelName = "HotUpdateUI";

    Ptr<Text> TitleText;
    Ptr<Text> SizeText;
    Ptr<Image> ProgressFill;
    Ptr<Text> ProgressText;
    Ptr<Text> SpeedText;
    Ptr<Text> ErrorText;
    Ptr<GameObject> RetryButton;
    // Seconds the finished screen stays before it closes.
    float closeDelay = 0.8f;

    // Runs the update check once the asset system is ready and opens the screen when it finds
    // content to download. The game's launcher calls it at start.
    static void WatchStartUp();

    // The retry button: starts the update again (it resumes where the download stopped).
    void Retry();
    // What the screen shows.
    struct View {
        HotUpdateManager::UpdateState state = HotUpdateManager::UpdateState::Idle;
        std::int64_t downloaded = 0;
        std::int64_t total = 0;
        double bytesPerSecond = 0.0;
    };
    void Display(const View& view);
    // Shows the manager's current state and numbers (also called for every change).
    void Refresh();
    // Bytes a second over the last moments of the download.
    double speed() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnState(HotUpdateManager::UpdateState state);
    void OnSizes(std::int64_t downloaded, std::int64_t total);
    void Unsubscribe();

    std::uint64_t stateListener_ = 0;
    std::uint64_t sizeListener_ = 0;
    std::uint64_t errorListener_ = 0;
    std::string lastError_;
    // (real time, bytes) samples of the last moments.
    std::deque<std::pair<double, std::int64_t>> samples_;
    double completedAt_ = -1.0;
};

}  // namespace th
