#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/Signal.h"
#include "platform/sdk/analytics/AnalyticsService.h"
#include "platform/sdk/analytics/AnalyticsSettings.h"
#include "platform/serial/Json.h"

namespace th {

class EventStore;

// The analytics service of desktop and test builds. Every event is appended to
// "analytics_events.jsonl" in its folder (one JSON object a line) and, when a collector URL is set,
// posted in batches to <url>/events from a worker thread; events stay on disk until the collector
// accepted them (see EventStore). Remote values come from "remote_config.json" in the folder and,
// with a collector, from <url>/config; each arrival raises the updated handlers on the main thread.
class LocalAnalytics : public AnalyticsService {
public:
    static constexpr const char* kEventsFile = "analytics_events.jsonl";
    static constexpr const char* kCursorFile = "analytics_sent.json";
    static constexpr const char* kRemoteConfigFile = "remote_config.json";

    LocalAnalytics(AnalyticsSettings settings, std::filesystem::path folder);
    ~LocalAnalytics() override;

    void Initialize() override;
    void StartSession() override;
    void EndSession() override;
    void NewDesignEvent(const std::string& eventId, std::optional<float> value = std::nullopt) override;
    void NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                             const std::string& progression02 = "",
                             std::optional<int> score = std::nullopt) override;
    void NewResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                          const std::string& itemType, const std::string& itemId) override;
    void NewAdEvent(AdAction action, AdKind kind, const std::string& sdkName,
                    const std::string& placement) override;
    void SubscribeAdImpressions(const std::string& adUnitId, FullScreenAd& ad) override;
    void SubscribeAdImpressions(const std::string& adUnitId, BannerAd& ad) override;
    std::string GetRemoteConfigsValueAsString(const std::string& key,
                                              const std::string& defaultValue) override;
    int AddRemoteConfigsUpdatedHandler(std::function<void()> handler) override;
    void RemoveRemoteConfigsUpdatedHandler(int id) override;

    // Appends a record of another category (the Android bridges' recordings land here).
    void Record(const std::string& category, Json fields);
    // Sends everything waiting on the calling thread; true when the collector accepted it all.
    bool SendNow();
    // Starts a send on a worker thread unless one runs.
    void SendSoon();
    std::size_t unsentCount() const;
    bool initialized() const { return initialized_; }
    const std::filesystem::path& eventsFile() const { return eventsFile_; }

private:
    struct Shared;
    void Append(Json event);
    void OnFrame();
    void ApplyRemoteValues(const Json& values);

    AnalyticsSettings settings_;
    std::filesystem::path folder_;
    std::filesystem::path eventsFile_;
    std::shared_ptr<Shared> shared_;
    Signal<> remoteUpdated_;
    std::mutex remoteMutex_;
    std::map<std::string, std::string> remote_;
    // Main-thread callbacks that may come after the service is gone check this first.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    int frameHook_ = 0;
    bool initialized_ = false;
    std::string sessionId_;
    int sessionNum_ = 0;
    double sessionStart_ = 0.0;
};

}  // namespace th
