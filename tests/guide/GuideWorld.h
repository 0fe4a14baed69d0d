#pragma once

#include <string>
#include <vector>

#include "config/CfgFiles.h"
#include "guide/GuideData.h"
#include "guide/GuideManager.h"
#include "guide/SubGuideData.h"
#include "platform/serial/JsonUtility.h"
#include "ui/UIFixture.h"

namespace th::test {

// A game world whose tutorial tables are the test's own: written to the data folder before the guide
// manager is first used, so the manager loads them instead of the shipped ones.
class GuideWorld : public UIFixture {
public:
    static std::string Params(const std::string& type, const std::string& param) {
        return JsonUtility::Dump(JsonUtility::ToJsonValue(GuideParams{type, param}));
    }
    // A sub-step: trigger, action and done as (type, param) pairs.
    static SubGuideConfig Sub(int32_t id, std::pair<std::string, std::string> trigger,
                              std::pair<std::string, std::string> action,
                              std::pair<std::string, std::string> done) {
        SubGuideConfig sub;
        sub.ID = id;
        sub.Trigger = Params(trigger.first, trigger.second);
        sub.Conditions = Params("", "");
        sub.Action = Params(action.first, action.second);
        sub.Done = Params(done.first, done.second);
        return sub;
    }
    static GuideConfig Guide(int32_t id, std::string subGuide, int32_t finished = 0) {
        GuideConfig guide;
        guide.ID = id;
        guide.GuiName = "Guide" + std::to_string(id);
        guide.SubGuide = std::move(subGuide);
        guide.Finished = finished;
        return guide;
    }
    static void WriteTables(const std::vector<GuideConfig>& guides, const std::vector<SubGuideConfig>& subs) {
        ASSERT_TRUE(CfgFiles::Save(GuideData::kName, GuideData::ToText(guides)));
        ASSERT_TRUE(CfgFiles::Save(SubGuideData::kName, SubGuideData::ToText(subs)));
    }

protected:
    static GuideManager& Guides() { return GuideManager::Instance(); }
    // The guide table as the data folder holds it now.
    static GuideData Saved() { return GuideData(); }
    static void Send(GameEvent event, std::any payload = {}) { GlobalFunc::N(event, payload); }
    static int32_t SubStep() {
        GuideStep* step = Guides().curGuideStep();
        return step ? step->subStepID() : -1;
    }
};

}  // namespace th::test
