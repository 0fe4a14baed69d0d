#pragma once

#include <cstdint>
#include <memory>

#include "flow/GameEventManager.h"
#include "platform/async/Task.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"

namespace th {

class DataManager;
class MusicController;

// The long-lived root of the main scene: owns the event bus, reaches the player data and the music,
// and drains the bus once a frame. One per process: a second one destroys its own object.
class GameManager : public Behaviour {
public:
    GameManager() = default;
    // A copy starts without a bus (it is a second instance and removes itself when it wakes).
    GameManager(const GameManager& other);

    // The level HUD offers the debug panel.
    bool DebugMode = false;
    // The start-up sequence does not run and the level saver does not save on pause.
    bool test = false;

    // Set by the launcher (--level N): the start-up goes straight into this level (0: where the
    // player is). Taken once.
    static inline int32_t launchLevel = 0;

    // The one live game manager.
    static inline Ptr<GameManager> Instance;

    // The event bus, once the start-up sequence has made it.
    std::unique_ptr<th::GameEventManager> GameEventManager;
    // Set with the scene: components on this object tree.
    Ptr<th::DataManager> DataManager;
    Ptr<th::MusicController> MusicController;

    // The start-up sequence's first step: makes the event bus (replacing none that exists).
    th::GameEventManager& CreateEventBus();

    // The start-up sequence: Init, the "UI" scene, the tutorial, then the home (a new player, or the
    // last level was finished) or the level in progress.
    Task<void> setGame();
    // The event bus, the content catalog (not awaited), the player data, the music and the shader
    // warm-up.
    Task<void> Init();
    Task<void> InitSvc();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace th
