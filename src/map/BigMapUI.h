#pragma once

#include <any>
#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/tween/AnimationCurve.h"

namespace th {

class GameObject;
class Image;
class MapManager;
class Text;
class Transform;

// The map's overlay: the home, play and album buttons and the level card (the guest whose room the
// level tidies, with title, text and reward), opened by an entrance or the play button; its start
// button (or its advertisement button) starts the level.
class BigMapUI : public Behaviour {
public:
    Ptr<Transform> CoinNotEnough;
    AnimationCurve panelAnimation;
    float panelAnimationtime = 0.25f;
    AnimationCurve guestAnimation;
    float guestAnimationtime = 0.3f;
    AnimationCurve closeAnimation;
    float closeAnimationtime = 0.2f;
    Ptr<th::MapManager> MapManager;
    Ptr<Image> GusetUI;
    Ptr<GameObject> MinisUI;
    Ptr<GameObject> NormalUI;
    Ptr<GameObject> VIPUI;
    std::vector<Ptr<Text>> guestName;
    std::vector<Ptr<Text>> awadCountTexts;
    std::vector<Ptr<Text>> titleTexts;
    std::vector<Ptr<Text>> commonTexts;
    Ptr<Transform> animatransform;
    float alphaValue = 1.0f;

    BigMapUI() = default;
    BigMapUI(const BigMapUI&) = default;

    int32_t guestLevelID() const { return _guestLevelID; }
    void OpenGuestUI(int32_t levelID);
    void OnstartClick();
    void AdClick();
    void OnCloseGuestClick();
    void HomeClick();
    void PlayClick();
    void BookClick();
    void backToMap();
    // The short-of-money hint: grows in, goes after four seconds. A purchase on the map that comes up
    // short (a replay from the album) shows it, naming the currency.
    void ShowCoinNotEnough();

protected:
    // The hint draws through the UI camera, in front of every panel (the album is one), and listens
    // for purchases that come up short.
    void Start() override;
    void OnDestroy() override;

private:
    void OnCoinNotEnough(const std::any& payload);
    void ShowGuestUI(int32_t levelType);
    void SetBackgroundAlpha(float alpha);
    void StartLevel();

    int32_t _guestLevelID = 0;
    bool listening_ = false;
};

}  // namespace th
