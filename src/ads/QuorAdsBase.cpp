/*
 * Reads a JSON resource into one shared settings object on first demand and hands out a raw
 * pointer to it.
 */
#include "ads/QuorAdsBase.h"

#include "platform/core/Engine.h"
#include "platform/log/Debug.h"
#include "platform/serial/JsonUtility.h"
#include "platform/storage/Resources.h"

namespace th {

AdsInfoSetting* QuorAdsBase::Setting() {
    if (!_setting) Init();
    return _setting.get();
}

void QuorAdsBase::Init() {
    static bool resetHookAdded = false;
    if (!resetHookAdded) {
        resetHookAdded = true;
        // A reset engine (tests) reads the resource again, from whatever assets folder is current.
        Engine::AddResetHook([] { _setting.reset(); });
    }
    auto text = Resources::LoadText(kSettingPath);
    if (!text) {
        Debug::LogError("Error Quor Setting" + std::string("no resource '") + std::string(kSettingPath) +
                        "'");
        // Keeping null after a failure makes the next Setting() call try the load again. A pointer
        // from Setting() holds only until the next Init() or engine reset, since both release the
        // object.
        _setting.reset();
        return;
    }
    auto setting = JsonUtility::FromJson<AdsInfoSetting>(*text);
    if (!setting) {
        Debug::LogError("Error Quor Setting" + setting.error);
        _setting.reset();
        return;
    }
    _setting = std::make_shared<AdsInfoSetting>(std::move(*setting));
}

}  // namespace th
