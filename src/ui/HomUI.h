#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>

#include "fx/ParticleMove.h"
#include "platform/async/Task.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ptr.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/BasePanel.h"
#include "ui/FunitureDisplay.h"

namespace th {

class HomeUpgrade;

// The home screen panel "HomeUI", shown over the home scene while the home is open: the zone number
// and its progress as two bars, the variant tray for a clicked spot, a short-of-money hint, a sparkle
// flying from a newly furnished spot to the bars, and the play, settings and show-all-buttons buttons.
class HomUI : public BasePanel {
public:
    // What the home sends with HomeUIRefresh.
    struct UIData {
        int32_t Zone = 0;
        float ZoneProgress = 0.0f;
    };
    // What the home sends with HomeUINewFunitureSet: the zone's new progress and the button of the spot
    // just furnished (where the sparkle starts).
    struct AddPro {
        float Progress = 0.0f;
        Ptr<GameObject> go;
    };

    static constexpr int32_t MaxLevel = 3;  // kept for the designers; nothing reads it

    bool ShowStar = false;                     // kept for the designers; nothing reads it
    float animationDuration = 0.2f;            // seconds of one bar fill
    Ptr<Button> Brush;                         // the show-all-buttons switch
    Ptr<Text> LevelTxt;                        // the zone number; the sparkle flies to it
    Ptr<Image> Progress;                       // the front bar, filled once the sparkle lands
    Ptr<Image> ProgressBk;                     // the back bar, filled at once
    Ptr<th::FunitureDisplay> FunitureDisplay;  // the variant tray of the home's spots
    Ptr<Transform> CoinNotEnough;              // the short-of-money hint
    Ptr<ParticleMove> ParticleUpd;             // template of the sparkle that flies to the zone number
    Ptr<Button> PlayBtn;
    Ptr<Button> SettingBtn;
    float fillValue = 0.0f;  // the latest progress the bars head for
    Ptr<Text> _textMoney;    // the hint's text, found at Show

    // Shows the panel and starts listening to the home's events; calls `showCB` when set.
    void Show(std::any obj, std::function<void()> showCB) override;
    // Stops listening, then fades out like any panel; the returned task completes at once.
    Task<void> Hide() override;
    void ClearEvent();

    void HomeUIRefresh(const std::any& obj);
    void HomeUIFunitureClick(const std::any& obj);
    void coinNotEnough(const std::any& obj);
    void HomeUINewFunitureSet(const std::any& aData);
    // Fills one bar to `fValue`; a newer, higher target that arrived meanwhile is chased before `cbEnd`.
    void FillProgress(float fValue, Image* imgPro, std::function<void()> cbEnd);
    void OpenDisplay(HomeUpgrade* Hu);
    void ClickBresh();
    void ClickPlay();
    void SettingClick();

protected:
    void OnDestroy() override;

private:
    // The panel's buttons call their actions from the first Show on.
    void WireButtons();
    // The sparkle has reached the zone number: the front bar catches up, then the home refreshes.
    void OnSparkleLanded();
    bool listening_ = false;
    bool wired_ = false;
};

}  // namespace th
