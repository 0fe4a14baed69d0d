#pragma once

#include "platform/core/Ptr.h"
#include "platform/core/Transform.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/BasePanel.h"

namespace th {

class DataManager;

// The pause box "PauseUI", opened from the level HUD and the home screen: the sound, music and
// vibration switches, a button back to the map and one that closes the box. Each time it opens the
// dimmer fades in and the box grows from nothing. During the first play of room 1 the way back is shut:
// the player finishes the first room before leaving it.
class PauseUI : public BasePanel {
public:
    AnimationCurve oPenAnimation = AnimationCurve::EaseInOut(0, 0, 1, 1);
    float oPenAnimationtime = 0.2f;
    // The dimmer's final alpha, whatever the template's image says.
    float totalTranspent = 0.85f;
    AnimationCurve backGroundanimation = AnimationCurve::EaseInOut(0, 0, 1, 1);
    float backGroundAnimationtime = 0.2f;
    Ptr<Image> Panel;
    Ptr<Transform> BackGround;
    // The on-icons and off-icons of the three switches.
    Ptr<Transform> Sound;
    Ptr<Transform> BGM;
    Ptr<Transform> Vibrates;
    Ptr<Transform> SoundOff;
    Ptr<Transform> BGMOff;
    Ptr<Transform> VibratesOff;
    Ptr<Image> ReturnButtonImg;  // kept for the designers
    Ptr<Button> ReturnButton;

    void HomeClick();
    void ClousePanelCliclk();
    void SoundClick();
    void MusicClick();
    void VibratesClick();

protected:
    void OnEnable() override;

private:
    static DataManager* Data();
    static void ShowSwitch(Transform* on, Transform* off, bool isOn);
    void ShowSwitches();
    // Inverts one setting (saved by its setter), shows its icons and clicks.
    static void FlipSwitch(const char* logLine, bool (DataManager::*get)() const,
                           void (DataManager::*set)(bool), Transform* on, Transform* off);
    void FadeInDimmer();
};

}  // namespace th
