#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/ads/AdTypes.h"
#include "platform/sdk/ads/BannerAd.h"
#include "platform/sdk/ads/FullScreenAd.h"

namespace th {

// The ads SDK with its mediation adapters, as the game uses it. The desktop and test builds use
// TestAdNetwork; a phone build puts the vendor's package behind this interface. Calls come from the
// main thread; every callback runs on the network's own thread.
class AdNetwork {
public:
    using InitCallback = std::function<void(std::vector<AdapterStatus>)>;
    // Exactly one of the two is set.
    using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd> ad, const AdError* error)>;

    virtual ~AdNetwork() = default;

    virtual void Initialize(InitCallback onInitialized) = 0;
    // A banner view of the standard size; it loads when asked to.
    virtual std::shared_ptr<BannerAd> CreateBanner(const std::string& adUnitId, AdPosition position) = 0;
    virtual void Load(AdFormat format, const std::string& adUnitId, LoadCallback onLoaded) = 0;
    // The ad inspector (a debugging screen of the network); `onClosed` runs when it is dismissed.
    virtual void OpenAdInspector(std::function<void()> onClosed) = 0;
};

}  // namespace th
