#pragma once

#include <map>
#include <memory>
#include <string>

#include "content/ContentHandle.h"
#include "guide/GuideData.h"
#include "guide/GuideStep.h"
#include "platform/async/Task.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ptr.h"

namespace th {

// The tutorial's manager, made on first use with the guide table loaded. Start-up awaits Init, which
// preloads what guides show first (the pointing arrow and the opening panel's template) and starts the
// first guide not yet finished. Guides run one after the other in table order; a finished guide is
// saved in the table's file in the data folder and never runs again. Guide objects register under
// text keys so that guides can point at them.
class GuideManager {
public:
    static constexpr const char* kArrowEffect = "Arrowhead";
    static constexpr const char* kOpeningPanelKey = "UI/OPUI/OPUI";

    static GuideManager& Instance();

    // InitRes, then the first unfinished guide.
    Task<void> Init();
    // Loads the arrow (kept inactive as the template of newGuideArrow) and keeps the opening panel's
    // template loaded in OPHandle.
    Task<void> InitRes();
    // Starts the first unfinished guide, if any.
    void GetCurGuide();
    // Starts guide `id` unless another is still running (logged); an unknown id starts nothing.
    void guide(int32_t id);
    // Writes the guide table with its Finished flags to the data folder.
    void SaveGuide();
    // A mask guide waits for its click: the room holds back its own touch handling meanwhile.
    bool isInMaskGuide() const { return _curGuideStep && _curGuideStep->isInMaskGuide(); }
    int32_t curGuideID() const { return _curGuideID; }
    GuideStep* curGuideStep() const { return _curGuideStep.get(); }
    GuideData& guideData() { return _guideData; }

    // A new copy of the arrow, or null before InitRes has loaded it.
    GameObject* newGuideArrow() const;
    // Releases the preloaded opening panel template, when it is held.
    void UnloadOPRes();

    void AddGuideBtn(const std::string& idx, GameObject* goGuide);
    void DelGuideBtn(const std::string& idx);
    GameObject* GetGuideObj(const std::string& guideIDX) const;

    ContentHandle OPHandle;

private:
    GuideManager();
    ~GuideManager();
    friend std::default_delete<GuideManager>;

    // Lets a load finishing after the manager is gone (engine reset) know it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int32_t _curGuideID = 0;
    GuideData _guideData;
    std::shared_ptr<GuideStep> _curGuideStep;
    Ptr<GameObject> _guideArrow;
    std::map<std::string, Ptr<GameObject>> _guideBtns;
};

}  // namespace th
