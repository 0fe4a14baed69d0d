#include "level/play/LevelServices.h"

#include <utility>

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
        Engine::AddResetHook([] { wiring = Wiring{}; });
        return true;
    }();
    (void)hooked;
    return wiring;
}

}  // namespace

void LevelServices::Play(Sound sound) {
    if (const auto& player = State().player) player(sound);
}

bool LevelServices::isInMaskGuide() {
    const auto& query = State().maskGuide;
    return query && query();
}

void LevelServices::SetSoundPlayer(std::function<void(Sound)> player) {
    State().player = std::move(player);
}

void LevelServices::SetMaskGuideQuery(std::function<bool()> query) {
    State().maskGuide = std::move(query);
}

}  // namespace th
