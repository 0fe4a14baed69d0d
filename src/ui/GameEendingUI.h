#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ptr.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/BasePanel.h"

namespace th {

class SpriteRenderEffect;

// The level's ending screen: a victory banner, the level's stars, a photograph of the finished room
// (also written to the data folder for the album), the diamond reward and two buttons, watch an
// advertisement for the larger reward or go back with the normal one. Then the stars fly to the
// star counter (a star each as they land), coins scatter and fly to the diamond counter, the parts
// shrink away and the game returns to the map.
class GameEendingUI : public BasePanel {
public:
    Ptr<Button> adButton;
    Ptr<Button> nothankBtn;
    Ptr<Text> RewarCount;
    Ptr<Text> AdRewarCount;
    std::shared_ptr<RenderTexture> cameraRT;  // kept for the designers
    Ptr<Image> DisplayUI;
    std::vector<Ptr<Image>> Stars;
    std::vector<Ptr<Image>> StarsBackGround;
    Ptr<SpriteRenderEffect> B_effectEnd;
    bool hasReward = false;
    Ptr<Image> backGround;
    Ptr<Transform> YouWinTrans;
    Ptr<Transform> StarsTransform;
    Ptr<Transform> PhotoGraph;
    // The card the screen's parts sit on: it shrinks away with them as the player leaves.
    Ptr<Transform> Card;
    Ptr<Transform> RewardTransForm;
    Ptr<RectTransform> JemTransform;
    Ptr<Transform> WatchADBtn;
    Ptr<Transform> NoThanks;
    float BackGroundBegingTime = 0.3f;
    AnimationCurve BackGroundBegingAnimationCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    float YouWinBegingAnimationTime = 0.3f;
    AnimationCurve YouWinBegingAnimationCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    float StarsBegingAnimationTime = 0.3f;
    AnimationCurve StarsBegingAnimationCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    float PhotoGraphBegingAnimationTime = 0.3f;
    AnimationCurve PhotoGraphBegingAnimationCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    float RewardTransformBegingAnimationTime = 0.3f;
    AnimationCurve RewardTransformBegingAnimationCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    float WatchADTransformBegingAnimationTime = 0.3f;
    AnimationCurve WatchADTransformBegingAnimationCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    float NothanksTransformBegingAnimationTime = 0.3f;
    AnimationCurve NothanksTransformBegingAnimationCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    float BackGroundEndingTime = 0.3f;  // kept for the designers
    AnimationCurve BackGroundEndingAnimationCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    float YouWinEndingAnimationTime = 0.3f;
    AnimationCurve YouWinEndingAnimationCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    float StarsEndingAnimationTime = 0.3f;  // kept for the designers
    AnimationCurve StarsEndingAnimationCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    float PhotoGraphEndingAnimationTime = 0.3f;
    AnimationCurve PhotoGraphEndingAnimationCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    float RewardTransformEndingAnimationTime = 0.3f;
    AnimationCurve RewardTransformEndingAnimationCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    float WatchADTransformEndingAnimationTime = 0.3f;
    AnimationCurve WatchADTransformEndingAnimationCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    float NothanksTransformEndingAnimationTime = 0.3f;
    AnimationCurve NothanksTransformEndingAnimationCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    float StarFlyTime = 0.3f;
    AnimationCurve StarFlyAnimationCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    float scatterRadius = 200.0f;
    float scatterDuration = 1.0f;
    float flyDuration = 1.0f;
    std::vector<Ptr<RectTransform>> jemFlyTransforms;
    // Coins that have finished scattering in this ending: each waits 0.1 s more to fly.
    static inline int32_t JemCount = 0;

    // A flying star lands at this scale (the counter's icon over the ending's star).
    static constexpr float kLandedStarScale = 25.0f / 46.0f;

    void Show(std::any obj, std::function<void()> showCB) override;
    // The go-back caption: home until level 3 is finished, the city after.
    void InitShow();
    void WatchAd();
    void Nothanks();
    // Reads the room's picture off `rt`, writes it as the level's photograph and returns it; null (and
    // nothing written) when the picture cannot be read back.
    std::shared_ptr<Sprite> RenderTextureToSprite(const RenderTexture& rt);
    // PNG (or JPEG) bytes of the texture written to "Level" + id + ".png" in the data folder.
    static bool SaveTextureToDisk(const Texture2D& texture, int32_t id, bool asPNG);
    static std::string PhotoPath(int32_t id);
    void beginEndingUIAnimation();
    void endingAnimation();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    // The photograph of the finished room: the ending camera draws the room once more into its target
    // texture (frames off screen are not always drawn), which becomes the shown picture and the saved
    // file. Skipped, with one line in the log, when the room has no ending camera with a target texture
    // or nothing here draws pictures (no GL context).
    void TakePhotograph();
    // What both buttons do after their reward: the level counts as done and the game leaves it.
    void LeaveLevel();
    void SetBackdrop(float v);
};

}  // namespace th
