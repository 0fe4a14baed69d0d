#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "guide/BaseGuide.h"

namespace th {

// What the two mask kinds share: the mask over the screen, hidden again when the sub-step ends.
class MaskKind : public BaseGuide {
public:
    static constexpr const char* kPanel = "MaskUI";
    using BaseGuide::BaseGuide;
    bool IsMask() const override { return true; }
    // Hides the mask when it is loaded.
    static void HideMask();
    // Opens the mask with what it points at and what a tap in its hole does.
    static void ShowMask(int32_t pType, const std::string& pParam, int32_t dType, const std::string& dParam,
                         std::function<void()> cb);

protected:
    void InitGuide() override {}
    void Dispose(bool) override { HideMask(); }

    std::function<void()> _excCB;
};

}  // namespace th
