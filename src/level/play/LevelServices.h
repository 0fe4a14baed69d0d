#pragma once

#include <functional>

namespace th {

// Level code's way to the game-wide services it calls: the music controller's sound effects for
// picking, placing and refusing a piece, for a rising star count, for the level's effects and for the
// room's buttons, and the tutorial's question whether a mask guide is waiting for its click. Sounds go
// to the game manager's music controller unless a player is set (tests record them); without a mask
// query no guide is shown.
class LevelServices {
public:
    enum class Sound {
        Choose,
        PutDown,
        Wrong,
        AddStar,
        GetFormBoxEffect,
        ChangeFunitureEffect,
        UpdateFUnitureEffect,
        RemoveEffect,
        Click,
        Drawers,
    };

    static void PlayChoose() { Play(Sound::Choose); }
    static void PlayPutDown() { Play(Sound::PutDown); }
    static void PlayWrong() { Play(Sound::Wrong); }
    static void PlayClick() { Play(Sound::Click); }
    static void PlayDrawers() { Play(Sound::Drawers); }
    static void Play(Sound sound);
    static bool isInMaskGuide();

    static void SetSoundPlayer(std::function<void(Sound)> player);
    static void SetMaskGuideQuery(std::function<bool()> query);
};

}  // namespace th
