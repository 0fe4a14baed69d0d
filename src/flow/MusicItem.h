#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/async/Routine.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"

namespace th {

// A small player: at start it loads its clip from an MP3 in the streaming-assets folder's "Audio"
// folder, chosen by its kind, and plays it once loaded when asked to.
class MusicItem : public Behaviour {
public:
    enum class EnumAudioType : int32_t {
        UI_BUTTON = 0,
        BGM = 1,
        FINISH = 2,
        WRONG_MESSAGE = 3,
        ADD_STAR = 4
    };

    EnumAudioType audioType = EnumAudioType::UI_BUTTON;
    std::string audioURL;
    std::shared_ptr<AudioClip> clip;
    Ptr<AudioSource> source;
    // Loading has ended, with or without a clip.
    bool bInit = false;
    // A play request waiting for the clip.
    bool WaitPlay = false;

    // The file name a kind loads; kinds outside 1 to 4 load the button click.
    static std::string_view FileNameOf(EnumAudioType type);

    // The background music plays from its compressed bytes, decoded as it plays (decoded whole it
    // would hold megabytes for the life of the game), and so does any file longer than a few
    // seconds; short effects are decoded once, on load.
    static AudioClipLoadType LoadTypeOf(EnumAudioType type, size_t mp3Bytes);
    // About four seconds of MP3 at the 56-64 kbit/s the game's sounds are encoded at.
    static constexpr size_t kStreamFromBytes = 32 * 1024;

    // The sound starts in the first frame in which the clip has finished loading.
    void Play();
    // Stops the sound at once, and forgets a play request still waiting for the clip (a stop
    // before the clip loaded keeps the music off once it does).
    void Stop();

protected:
    void Start() override;
    void Update() override;

private:
    Routine LoadClip();
};

}  // namespace th
