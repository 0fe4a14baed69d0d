#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/core/Transform.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace th {

// The cover over a scene switch: a full-screen picture that hides the gap between the old place and
// the new one. It closes itself once the switch it covers is over (the panel manager no longer
// loading): it fades out and its object goes. Each switch that finds no cover standing makes a new
// one from the panel manager's cover prefab.
class Loading : public Behaviour {
public:
    float CloseTime = 3.0f;  // kept for the designers
    bool isInit = false;     // kept for the designers
    AnimationCurve oPenAnimation = AnimationCurve::EaseInOut(0, 0, 1, 1);
    float oPenAnimationtime = 0.2f;
    // The full-screen picture whose alpha the close fades.
    Ptr<Image> Panel;
    // The title, the spinner and the lines over the picture: they fade with it.
    Ptr<CanvasGroup> Content;
    // Turns while the cover stands, so a long switch shows the game is busy.
    Ptr<Transform> Spinner;
    float spinDegreesPerSecond = 240.0f;

    // Fades the picture from 1 to 0 over oPenAnimationtime, then destroys the cover's object.
    void CloseLoadingUI();
    // From the start of the close on: a new switch needs a new cover.
    bool closing() const { return closing_; }

protected:
    void Update() override;

private:
    void SetAlpha(float alpha);

    bool closing_ = false;
};

}  // namespace th
