#pragma once

#include <memory>
#include <string_view>

#include "ads/AdsInfoSetting.h"

namespace th {

// Loads and keeps the ads settings.
class QuorAdsBase {
public:
    static constexpr std::string_view kSettingPath = "Quor/AdsSetting";

    // The settings, loaded on first use; null when they could not be loaded (logged).
    static AdsInfoSetting* Setting();
    // Loads the resource; on failure logs "Error Quor Setting" followed by the reason and keeps none.
    static void Init();

private:
    static inline std::shared_ptr<AdsInfoSetting> _setting;
};

}  // namespace th
