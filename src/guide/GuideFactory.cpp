/*
 * Reads the type code from a sub-step's action text and builds the matching guide class. A code
 * outside "1" to "6" gives null, so callers have to check the result.
 */
#include "guide/GuideFactory.h"

#include "guide/FloatTalkGuide.h"
#include "guide/LineGuide.h"
#include "guide/MaskFunitureGuide.h"
#include "guide/MaskGuide.h"
#include "guide/PanelGuide.h"
#include "guide/TalkGuide.h"

namespace th {

GuideFactory& GuideFactory::Instance() {
    // Made on the first call and shared afterwards; it has no fields, so nothing carries over
    // between calls.
    static GuideFactory factory;
    return factory;
}

std::shared_ptr<BaseGuide> GuideFactory::NewGuide(const SubGuideConfig& config) const {
    // Only the type is used here; the BaseGuide constructor parses the texts again for itself.
    const GuideParams action = GuideParams::Parse(config.Action);
    if (action.Type == "1") return std::make_shared<TalkGuide>(config);
    if (action.Type == "2") return std::make_shared<MaskGuide>(config);
    if (action.Type == "3") return std::make_shared<LineGuide>(config);
    if (action.Type == "4") return std::make_shared<MaskFunitureGuide>(config);
    if (action.Type == "5") return std::make_shared<PanelGuide>(config);
    if (action.Type == "6") return std::make_shared<FloatTalkGuide>(config);
    return nullptr;
}

}  // namespace th
