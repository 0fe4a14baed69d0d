#pragma once

#include <any>
#include <cstdint>
#include <string>

#include "platform/async/Routine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ptr.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/BasePanel.h"

namespace th {

class ParticleMove;

// The main panel "HomePanel", opened at start and never closed: the three currency counters with
// their anchors (the ending flies stars and coins to them), the tutorial's talk bubble with its
// typewriter, and the particle that flies to a home spot when stars unlock it.
class MainPanel : public BasePanel {
public:
    // The first main panel made.
    static inline Ptr<MainPanel> Instance;

    Ptr<RectTransform> Star;
    Ptr<RectTransform> Jem;
    Ptr<RectTransform> Ticks;
    Ptr<ParticleMove> FlyParticle;
    Ptr<GameObject> TalkNode;
    Ptr<th::Text> TalkText;
    std::string _talkString;
    // The typewriter's routine on the routine host; 0 when none runs.
    int64_t _talkCorutine = 0;

    // Shows the bubble and types `talkText` into it, 0.02 s a character; the finished text holds for
    // 2 s, then the bubble hides. A new Talk starts over from an empty label.
    void Talk(std::string talkText);

    // Seconds between two characters, and how long the finished text stays.
    static constexpr float kLetterTime = 0.02f;
    static constexpr float kHoldTime = 2.0f;
    // Longer texts are cut off here (and the bubble closes without the hold).
    static constexpr int kMaxLetters = 1000;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine TypeTalk();
    // The unlock flight of a home spot: from the particle to the spot's button, then the spot opens.
    void OnFunitureUnlock(const std::any& payload);
};

}  // namespace th
