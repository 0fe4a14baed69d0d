#pragma once

#include <memory>

#include "guide/BaseGuide.h"
#include "guide/SubGuideConfig.h"

namespace th {

// Makes the guide kind a sub-step's action names.
class GuideFactory {
public:
    static GuideFactory& Instance();
    // Null for an action type no kind stands for.
    std::shared_ptr<BaseGuide> NewGuide(const SubGuideConfig& config) const;
};

}  // namespace th
