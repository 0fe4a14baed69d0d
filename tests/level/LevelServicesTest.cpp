/*
 * Gives a music controller one audio source for each level sound, plays the sounds one at a time
 * and checks that the matching source alone is heard, then turns the sound switch off and expects
 * silence. The objects are wired while inactive, and the data is loaded before they are activated.
 */
#include <string>
#include <vector>

#include "config/TempDataFolder.h"
#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "flow/MusicController.h"
#include "level/play/LevelServices.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "support/EngineFixture.h"

namespace th::test {
namespace {

using Sound = LevelServices::Sound;

class LevelServicesTest : public EngineFixture {
protected:
    TempDataFolder data;
};

TEST_F(LevelServicesTest, LevelSoundsPlayTheMusicControllersEffectsWhileTheSoundSwitchIsOn) {
    AudioSystem::UseNullBackend();
    GameObject* go = GameObject::Create("GameManager");
    // Stays inactive until every source is assigned and the settings are loaded, so the components
    // do not start half wired.
    go->SetActive(false);
    auto* game = go->AddComponent<GameManager>();
    game->test = true;
    game->DataManager = go->AddComponent<DataManager>();
    auto* music = go->AddComponent<MusicController>();
    game->MusicController = music;
    struct Case {
        Sound sound;
        // Points at the controller's own field, so the loop below can fill it and later checks
        // read the same source.
        Ptr<AudioSource>* source;
    };
    const Case cases[] = {
        {Sound::Choose, &music->Choose},
        {Sound::PutDown, &music->PutDown},
        {Sound::Wrong, &music->Wrong},
        {Sound::AddStar, &music->AddStar},
        {Sound::GetFormBoxEffect, &music->GetFormBoxEffect},
        {Sound::ChangeFunitureEffect, &music->ChangeFunitureEffect},
        {Sound::UpdateFUnitureEffect, &music->UpdateFUniture},
        {Sound::RemoveEffect, &music->RemoveEffect},
        {Sound::Click, &music->ClickButon},
    };
    for (const Case& c : cases) {
        GameObject* holder = GameObject::Create("source", go->transform());
        auto* source = holder->AddComponent<AudioSource>();
        // Otherwise activating the object could start all the sources at once and spoil the
        // one-at-a-time check.
        source->playOnAwake = false;
        // 44100 samples at 44100 per second make one second of audio, so the source is still
        // playing when it is checked.
        source->SetClip(AudioClip::Create("clip", 44100, 1, 44100));
        *c.source = source;
    }
    game->DataManager->LoadData();
    go->SetActive(true);

    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.sound));
        LevelServices::Play(c.sound);
        // Compares addresses of table rows, so both loops must go by reference. It catches a sound
        // wired to the wrong source as well as one that plays two.
        for (const Case& other : cases)
            EXPECT_EQ((*other.source)->isPlaying(), &other == &c);
        (*c.source)->Stop();
    }
    game->DataManager->SetSound(false);
    LevelServices::PlayPutDown();
    EXPECT_FALSE(music->PutDown->isPlaying());
}

}  // namespace
}  // namespace th::test
