#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ptr.h"

namespace th {

// The game's one entry point for sound, on the game manager's object: one audio source per sound
// effect and one background-music object carrying a MusicItem. Effects play only while the
// player's sound switch is on, vibration only while the vibration switch is on; the background
// music follows the music switch (the switch's setter calls PlayBGM / StopBGM).
class MusicController : public Behaviour {
public:
    Ptr<AudioSource> ClickButon;
    Ptr<AudioSource> Win;
    Ptr<AudioSource> Wrong;
    Ptr<GameObject> BGM;
    Ptr<AudioSource> Choose;
    Ptr<AudioSource> PutDown;
    Ptr<AudioSource> AddStar;
    Ptr<AudioSource> Drawers;
    Ptr<AudioSource> RemoveEffect;
    Ptr<AudioSource> UpdateFUniture;
    Ptr<AudioSource> ChangeFunitureEffect;
    Ptr<AudioSource> GetFormBoxEffect;

    // Starts the background music when the player's music switch is on.
    void Init();
    // Start and stop the background music, whatever the switch says.
    void PlayBGM();
    void StopBGM();
    // The music was last started, not stopped (it may still wait for its clip).
    bool bgmPlaying() const { return bgmPlaying_; }

    // The effects: each plays its source from the start while the sound switch is on.
    void PlayClickButon();
    void PlayWin();
    void PlayWrong();
    void PlayChoose();
    void PlayPutDown();
    void PlayAddStar();
    void PlayDrawers();
    void PlayRemoveEffectVoice();
    void PlayUpdateFUnitureEffectVoice();
    void PlayChangeFunitureEffectVoice();
    void PlayGetFormBoxEffectVoice();
    // One vibration while the vibration switch is on.
    void PlayVirture();

    // The click of every panel button: the game manager's controller, when there is one.
    static void Click();

protected:
    bool receivesUpdates() const override { return false; }

private:
    void PlayEffect(AudioSource* source) const;

    bool bgmPlaying_ = false;
};

}  // namespace th
