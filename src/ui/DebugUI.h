#pragma once

#include <any>
#include <functional>

#include "platform/core/Ptr.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "ui/BasePanel.h"

namespace th {

// The developer's box "DebugUI", opened from the level HUD in debug builds: set the diamonds and
// stars, finish the level at once through its normal ending, start a tutorial guide by id.
class DebugUI : public BasePanel {
public:
    Ptr<Button> B_BtnClose;
    Ptr<Button> B_BtnFinish;
    Ptr<InputField> B_IptDiamond;
    Ptr<InputField> B_IptStar;
    Ptr<Button> B_BtnCurrency;
    Ptr<InputField> B_IptGuideID;
    Ptr<Button> B_BtnGuide;

    // Fills the fields with the wallet's diamonds and stars.
    void Show(std::any obj, std::function<void()> showCB) override;
    void OnCloseClick();
    // Ends the level as if it had been completed.
    void OnFinishClick();
    // Sets the diamonds and stars from the fields; a field that is not a whole number changes nothing.
    void OnCurrencyClick();
    // Starts the guide whose id is typed; not a number does nothing.
    void OnGuideClick();

protected:
    void Awake() override;

private:
    void Wire(Button* button, void (DebugUI::*handler)());
};

}  // namespace th
