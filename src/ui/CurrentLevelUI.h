#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <vector>

#include "level/play/LevelHud.h"
#include "level/play/LevelStep.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ptr.h"
#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/scene/PrefabRef.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace th {

class CurrentLevelManager;
class FunitureDisplay;

// The level's HUD on the level scene's UI object: the progress bar and step picture, the three level
// stars, the next-step button once a step is complete, pause and debug buttons, the not-enough hint,
// the rising tick or cross at each judged placement, and the level's variant tray.
class CurrentLevelUI : public LevelHud {
public:
    // The HUD's template, which level scenes place.
    static constexpr const char* kHudKey = "UI/Level/CurrentLevelUI";
    // The built-in template of the rising marker.
    static constexpr const char* kStarEffectKey = "UI/Compnent/StarEffect";
    // Seconds the not-enough hint stays up (real time).
    static constexpr float kHintTime = 4.0f;

    // Step pictures: entry 1 while furniture is added, entry 2 in every other step.
    std::vector<std::shared_ptr<Sprite>> ProgressImgSpreite;
    Ptr<CurrentLevelManager> manager;  // kept for the designers
    AnimationCurve scaleCurve;         // kept for the designers
    float animationDuration = 0.3f;    // kept for the designers
    Ptr<Image> Progress;
    Ptr<FunitureDisplay> DisplayUI;
    Ptr<Image> ProgressShow;
    Ptr<GameObject> FinishButton;
    Ptr<GameObject> CleanBtn;
    Ptr<GameObject> goStars;
    std::vector<Ptr<Image>> Stars;
    PrefabRef starEffect;
    Ptr<Button> B_BtnDebug;
    Ptr<Transform> CoinNotEnough;

    // The HUD of the level being played, if it is this kind.
    static CurrentLevelUI* Current();

    void Init() override;
    void RefreshUI(const LevelUIData& levelUIData) override;
    void SetPorgressImg(LevelStep levelStep);
    // A tick or a cross rising from a screen fraction (0 to 1 across, from the lower left).
    void ShowStarEffect(float xScale, float yScale, bool bCorrect) override;
    // A piece judged correct or wrong: the level's stars are counted again over the starred pieces.
    void AddStar(int32_t id);
    void SubStar(int32_t id);
    // The star images follow the level's star count.
    void SetStarShow() override;
    // The next-step button.
    void EndGame();
    // The pause button.
    void ReturenLevel();
    // The hint button: the room's small hint box.
    void ShowHint();
    // The store-everything button.
    void CleanAll();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnCoinNotEnough(const std::any& payload);
    // Tells the tutorial the finish button has just shown (GuideUIShow with its binding's key).
    void AnnounceFinishButton();
    // The level's star count after recounting the starred pieces; false without an organize box.
    bool Recount(int32_t& count) const;

    bool listening_ = false;
};

}  // namespace th
