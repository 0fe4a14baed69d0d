#pragma once

#include <functional>
#include <optional>
#include <string>

namespace th {

class FullScreenAd;
class BannerAd;

enum class ProgressionStatus { Start = 1, Complete = 2, Fail = 3 };
enum class ResourceFlow { Source = 1, Sink = 2 };
enum class AdAction { Clicked = 1, Show = 2, FailedShow = 3 };
enum class AdKind { Banner = 1, Interstitial = 2, RewardedVideo = 3 };

// The analytics SDK, as the game uses it: play periods, design, progression, resource and ad
// events, impression-level ad revenue and remote configuration values. The desktop and test builds
// use LocalAnalytics; a phone build puts the vendor's package behind this interface. Event calls
// may come from any thread; remote-configuration handlers run on the main thread.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    virtual void Initialize() = 0;
    virtual void StartSession() = 0;
    virtual void EndSession() = 0;
    virtual void NewDesignEvent(const std::string& eventId, std::optional<float> value = std::nullopt) = 0;
    virtual void NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                     const std::string& progression02 = "",
                                     std::optional<int> score = std::nullopt) = 0;
    virtual void NewResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                                  const std::string& itemType, const std::string& itemId) = 0;
    virtual void NewAdEvent(AdAction action, AdKind kind, const std::string& sdkName,
                            const std::string& placement) = 0;
    // Reports the revenue of every paid impression of the ad from now on.
    virtual void SubscribeAdImpressions(const std::string& adUnitId, FullScreenAd& ad) = 0;
    virtual void SubscribeAdImpressions(const std::string& adUnitId, BannerAd& ad) = 0;

    // The remote value of `key` as text, or `defaultValue` when the key has none.
    virtual std::string GetRemoteConfigsValueAsString(const std::string& key,
                                                      const std::string& defaultValue) = 0;
    // `handler` runs (main thread) each time new remote values have arrived. Returns an id.
    virtual int AddRemoteConfigsUpdatedHandler(std::function<void()> handler) = 0;
    virtual void RemoveRemoteConfigsUpdatedHandler(int id) = 0;
};

}  // namespace th
