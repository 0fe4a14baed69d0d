#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/sdk/ads/TestAdCreative.h"

namespace th {

class Button;
class GameObject;
class Image;
class RectTransform;
class Text;

// One test ad on screen. A rewarded ad counts its seconds down, then grants its reward and shows
// its close button; an interstitial or app-open ad shows its close button after a moment; a tap on
// the ad itself is a click. Seconds are real seconds: an ad plays on while the game is paused.
class TestAdOverlay : public Behaviour {
public:
    Ptr<Text> title;
    Ptr<Text> subtitle;
    Ptr<Text> countdown;
    Ptr<Image> progress;
    Ptr<Button> adButton;
    Ptr<Button> closeButton;
    Ptr<RectTransform> frame;  // banners: the strip, moved to the top or bottom

    void Setup(TestAdCreative creative);
    const TestAdCreative& creative() const { return creative_; }
    bool rewarded() const { return rewarded_; }
    bool closable() const;
    float remainingSeconds() const { return remaining_; }
    // The player's close tap (also what the close button does).
    void Close();
    // The player's tap on the ad.
    void Click();

protected:
    void Awake() override;
    void Update() override;

private:
    void ShowTime();

    TestAdCreative creative_;
    float remaining_ = 0.0f;
    bool rewarded_ = false;
    bool closed_ = false;
};

}  // namespace th
