#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/NullAudioBackend.h"

namespace th {

class AudioSource;

// The software mixer over every playing source, and the backend it feeds. At the start of each
// frame (a persistent engine hook) it mixes the time that passed since the previous frame, by the
// engine's unscaled clock: sound follows frame time exactly, so a headless run on the fixed clock
// plays, loops and ends sounds at the same instants every time. Main thread only.
//
// Headless runs and tests use the null backend (the default). The window build switches to the
// SDL device with UseSdlBackend.
class AudioSystem {
public:
    // Replaces the backend with a fresh recording one and returns it.
    static NullAudioBackend& UseNullBackend();
    // The SDL audio device, opened on the first sound; without a device it logs once and stays
    // silent. Defined in th_backend_audio (platform/backend_audio), which the window build links.
    static void UseSdlBackend();
    static void UseBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& backend();
    // The backend when it is the recording one, else null.
    static NullAudioBackend* nullBackend();
    // Drops the backend (closing a device) and goes back to a null one; for the end of the process.
    static void Shutdown();

    // Mixes from where the last block ended up to the engine's unscaled time now. The frame hook
    // calls it; calling it again in the same frame mixes nothing.
    static void MixToNow();
    // Seconds of sound mixed since the engine was reset.
    static double mixedTime();
    // Sources that are playing their clip or a one-shot.
    static int playingSourceCount();

    // --- for AudioSource ---
    static void Register(AudioSource* source);
    static void Unregister(AudioSource* source);
    // Gives the record an id and the start time (now) and tells the backend. Returns the id.
    static std::int64_t ReportPlay(AudioPlayRecord record);
    static void ReportStop(std::int64_t id, double time, AudioStopReason reason);
    // The time a stop from code happens at: now on the unscaled clock.
    static double now();
};

}  // namespace th
