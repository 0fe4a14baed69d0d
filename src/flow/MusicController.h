#pragma once

#include "platform/core/Behaviour.h"

namespace th {

// The game's entry point for sound, on the game manager's object. For now it keeps the state of the
// background music; the audio sources and effects come with the audio system.
class MusicController : public Behaviour {
public:
    // Starts the background music when the player's music switch is on.
    void Init();
    // Start and stop the background music, whatever the switch says (the switch's setter calls them).
    void PlayBGM();
    void StopBGM();
    bool bgmPlaying() const { return bgmPlaying_; }

protected:
    bool receivesUpdates() const override { return false; }

private:
    bool bgmPlaying_ = false;
};

}  // namespace th
