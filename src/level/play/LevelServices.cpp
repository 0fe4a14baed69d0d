/*
 * Routes sound requests and the mask guide question from level code to whatever is wired in. Both
 * hooks live in one Wiring object reached through State(), which starts empty. Play prefers the
 * installed player and otherwise goes to the music controller.
 */
#include "level/play/LevelServices.h"

#include <utility>

#include "flow/GameManager.h"
#include "flow/MusicController.h"
#include "platform/core/Engine.h"

namespace th {

namespace {

struct Wiring {
    std::function<void(LevelServices::Sound)> player;
    std::function<bool()> maskGuide;
};

Wiring& State() {
    static Wiring wiring;
    static const bool hooked = [] {
        // Registered once, on the first call of State(), so an engine reset drops both hooks and
        // callbacks from before it are not called afterwards.
        Engine::AddResetHook([] { wiring = Wiring{}; });
        return true;
    }();
    (void)hooked;
    return wiring;
}

// The game's music controller, on the game manager's object.
void PlayOnMusicController(LevelServices::Sound sound) {
    GameManager* manager = GameManager::Instance.get();
    MusicController* music = manager ? manager->MusicController.get() : nullptr;
    // Without a game manager or its music controller the sound is dropped silently, so callers
    // need no check of their own.
    if (!music) return;
    using Sound = LevelServices::Sound;
    switch (sound) {
        case Sound::Choose:
            music->PlayChoose();
            break;
        case Sound::PutDown:
            music->PlayPutDown();
            break;
        case Sound::Wrong:
            music->PlayWrong();
            break;
        case Sound::AddStar:
            music->PlayAddStar();
            break;
        case Sound::GetFormBoxEffect:
            music->PlayGetFormBoxEffectVoice();
            break;
        case Sound::ChangeFunitureEffect:
            music->PlayChangeFunitureEffectVoice();
            break;
        case Sound::UpdateFUnitureEffect:
            music->PlayUpdateFUnitureEffectVoice();
            break;
        case Sound::RemoveEffect:
            music->PlayRemoveEffectVoice();
            break;
        case Sound::Click:
            music->PlayClickButon();
            break;
        case Sound::Drawers:
            music->PlayDrawers();
            break;
    }
}

}  // namespace

void LevelServices::Play(Sound sound) {
    // An empty function tests false, so setting an empty player brings the music controller back.
    if (const auto& player = State().player) {
        player(sound);
    } else {
        PlayOnMusicController(sound);
    }
}

bool LevelServices::isInMaskGuide() {
    const auto& query = State().maskGuide;
    // The emptiness test comes first because calling an empty std::function throws.
    return query && query();
}

void LevelServices::SetSoundPlayer(std::function<void(Sound)> player) {
    State().player = std::move(player);
}

void LevelServices::SetMaskGuideQuery(std::function<bool()> query) {
    State().maskGuide = std::move(query);
}

}  // namespace th
