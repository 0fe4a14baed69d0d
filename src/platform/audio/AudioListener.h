#pragma once

#include "platform/core/Behaviour.h"

namespace th {

// The ears of the scene. Every sound in this game is flat (no positions), so the listener carries
// only the master controls, which are global (static): a volume over the whole
// mix and a pause that holds every source where it is. A scene may carry one for its camera; the
// mixer plays with or without it.
class AudioListener : public Behaviour {
public:
    static float volume() { return volume_; }
    // Clamped to [0, 1].
    static void SetVolume(float volume);
    static bool pause() { return pause_; }
    static void SetPause(bool pause) { pause_ = pause; }

protected:
    bool receivesUpdates() const override { return false; }

private:
    static inline float volume_ = 1.0f;
    static inline bool pause_ = false;
};

}  // namespace th
