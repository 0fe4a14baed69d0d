#pragma once

#include <map>
#include <memory>
#include <string>

#include "content/ContentHandle.h"
#include "platform/async/Task.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ptr.h"

namespace th {

// The tutorial's manager, made on first use. Start-up awaits Init, which preloads what guides show
// first: the pointing arrow and the opening panel's template. Guide objects register under text keys
// so that guides can point at them.
class GuideManager {
public:
    static constexpr const char* kArrowEffect = "Arrowhead";
    static constexpr const char* kOpeningPanelKey = "UI/OPUI/OPUI";

    static GuideManager& Instance();

    Task<void> Init();
    // Loads the arrow (kept inactive as the template of newGuideArrow) and keeps the opening panel's
    // template loaded in OPHandle.
    Task<void> InitRes();
    // A new copy of the arrow, or null before InitRes has loaded it.
    GameObject* newGuideArrow() const;
    // Releases the preloaded opening panel template, when it is held.
    void UnloadOPRes();

    void AddGuideBtn(const std::string& idx, GameObject* goGuide);
    void DelGuideBtn(const std::string& idx);
    GameObject* GetGuideObj(const std::string& guideIDX) const;

    ContentHandle OPHandle;

private:
    GuideManager() = default;
    ~GuideManager() { *alive_ = false; }
    friend std::default_delete<GuideManager>;

    // Lets a load finishing after the manager is gone (engine reset) know it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    Ptr<GameObject> _guideArrow;
    std::map<std::string, Ptr<GameObject>> _guideBtns;
};

}  // namespace th
