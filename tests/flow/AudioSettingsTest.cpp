/*
 * Checks how the sound, music and vibration switches in the player data act on playback, and how a
 * music item picks, loads and plays its clip. Each test drives the music controller or the item,
 * steps frames, then reads the source state or the play counts of a null audio backend. Clip
 * loading ends on a worker thread, so tests that need the tune first wait in UntilLoaded, while
 * others act before the load ends to exercise the waiting play.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "config/TempDataFolder.h"
#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "flow/MusicController.h"
#include "flow/MusicItem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Handheld.h"
#include "platform/audio/Mp3Stream.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/log/LogCapture.h"
#include "platform/storage/Storage.h"
#include "support/EngineFixture.h"

namespace th {
namespace {

// A game manager with the player data and a music controller whose effects each have a source
// with a short clip, and a background-music object that loads the shipped tune.
class AudioSettingsTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        folder.emplace();
        backend = &AudioSystem::UseNullBackend();
        Handheld::ClearVibrations();
        // The object stays inactive while its components are added and wired, and goes active only
        // after LoadData, so whatever runs on activation finds the fields set and the data loaded.
        GameObject* go = GameObject::Create("GameManager");
        go->SetActive(false);
        game = go->AddComponent<GameManager>();
        game->test = true;
        game->DataManager = go->AddComponent<DataManager>();
        music = go->AddComponent<MusicController>();
        game->MusicController = music;
        // The order here fixes the names effect0 to effect10, by which the backend counts plays.
        // Effects() must list its calls in the same order, or the counts are checked against the
        // wrong source.
        Ptr<AudioSource>* effects[] = {&music->ClickButon,      &music->Win,
                                       &music->Wrong,           &music->Choose,
                                       &music->PutDown,         &music->AddStar,
                                       &music->Drawers,         &music->RemoveEffect,
                                       &music->UpdateFUniture,  &music->ChangeFunitureEffect,
                                       &music->GetFormBoxEffect};
        int i = 0;
        for (Ptr<AudioSource>* effect : effects) {
            GameObject* holder = GameObject::Create("effect" + std::to_string(i++), go->transform());
            auto* source = holder->AddComponent<AudioSource>();
            source->playOnAwake = false;
            // 4410 samples at 44100 Hz make a clip of 0.1 s. It takes the holder's name, so source
            // and clip can both be told apart by index.
            source->SetClip(AudioClip::Create(holder->name(), 4410, 1, 44100));
            *effect = source;
        }
        GameObject* bgm = GameObject::Create("BGM", go->transform());
        // No clip is set here, unlike the effects: the item beside it supplies one when its load
        // ends.
        bgmSource = bgm->AddComponent<AudioSource>();
        bgmSource->playOnAwake = false;
        bgmSource->loop = true;
        item = bgm->AddComponent<MusicItem>();
        item->audioType = MusicItem::EnumAudioType::BGM;
        music->BGM = bgm;
        game->DataManager->LoadData();
        go->SetActive(true);
    }
    void TearDown() override {
        // The engine goes down before the folder is removed, so nothing still running loses its
        // data files.
        EngineFixture::TearDown();
        folder.reset();
    }
    // Steps until the item's clip has loaded (or failed), giving the file read on its worker thread
    // real time; false when it never ends.
    static bool UntilLoaded(const MusicItem* loading, int maxFrames = 3000) {
        // bInit turns true after a failed load too, so a true result does not mean that there is a
        // clip. The 1 ms sleep per frame gives the worker at least 3 s over 3000 frames, as
        // simulated frames alone would pass too quickly.
        for (int i = 0; i < maxFrames && !loading->bInit; ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return loading->bInit;
    }
    bool UntilLoaded() const { return UntilLoaded(item); }
    // The eleven effect operations, in the order of the sources made above.
    std::vector<std::function<void()>> Effects() const {
        // The lambdas copy this pointer, not the fixture, so they are valid only while the
        // controller lives.
        MusicController* m = music;
        return {[m] { m->PlayClickButon(); },
                [m] { m->PlayWin(); },
                [m] { m->PlayWrong(); },
                [m] { m->PlayChoose(); },
                [m] { m->PlayPutDown(); },
                [m] { m->PlayAddStar(); },
                [m] { m->PlayDrawers(); },
                [m] { m->PlayRemoveEffectVoice(); },
                [m] { m->PlayUpdateFUnitureEffectVoice(); },
                [m] { m->PlayChangeFunitureEffectVoice(); },
                [m] { m->PlayGetFormBoxEffectVoice(); }};
    }

    // Optional, so that the folder's life runs from SetUp to TearDown and can end after the
    // engine's.
    std::optional<test::TempDataFolder> folder;
    NullAudioBackend* backend = nullptr;
    GameManager* game = nullptr;
    MusicController* music = nullptr;
    AudioSource* bgmSource = nullptr;
    MusicItem* item = nullptr;
};

TEST_F(AudioSettingsTest, EachEffectPlaysItsOwnSourceOnlyWhileTheSoundSwitchIsOn) {
    // With the clip loaded, PlayBGM starts at once instead of leaving a waiting play.
    ASSERT_TRUE(UntilLoaded());
    music->PlayBGM();
    Frames(1);
    ASSERT_TRUE(bgmSource->isPlaying());
    auto effects = Effects();
    for (size_t i = 0; i < effects.size(); ++i) {
        effects[i]();
        EXPECT_EQ(backend->PlayCount("effect" + std::to_string(i)), 1u) << i;
    }
    game->DataManager->SetSound(false);
    // With the switch off, a second round of calls must leave every count at 1; a single leaked
    // play would make it 2.
    for (const auto& effect : effects)
        effect();
    for (size_t i = 0; i < effects.size(); ++i)
        EXPECT_EQ(backend->PlayCount("effect" + std::to_string(i)), 1u) << i;
    // The music does not listen to the sound switch.
    Frames(1);
    EXPECT_TRUE(bgmSource->isPlaying());
}

TEST_F(AudioSettingsTest, MusicOffStopsAtOnceAndOnRestartsFromTheBeginning) {
    music->Init();  // the music switch starts on
    ASSERT_TRUE(UntilLoaded());
    Frames(1);
    ASSERT_TRUE(bgmSource->isPlaying());
    // Sixty frames are about one second of play; the 0.9 bound leaves room for the start.
    Frames(60);
    EXPECT_GT(bgmSource->time(), 0.9f);
    game->DataManager->SetBGM(false);
    EXPECT_FALSE(bgmSource->isPlaying());
    Frames(5);
    EXPECT_FALSE(bgmSource->isPlaying());
    game->DataManager->SetBGM(true);
    Frames(1);
    EXPECT_TRUE(bgmSource->isPlaying());
    // A resumed tune would stand beyond 0.9 s, so a time under 0.05 s, three frames, proves a
    // restart.
    EXPECT_LT(bgmSource->time(), 0.05f);
}

// The tune plays from its compressed bytes where the build can stream MP3; short effects decode.
TEST_F(AudioSettingsTest, TheMusicStreamsAndShortEffectsDecodeOnLoad) {
    using Kind = MusicItem::EnumAudioType;
    // Kind and size each decide: the background music streams even at 1000 bytes, while a short
    // effect kind streams only once its file is large, here one byte past kStreamFromBytes.
    const struct {
        Kind kind;
        size_t bytes;
        AudioClipLoadType expected;
    } cases[] = {
        {Kind::BGM, 1000, AudioClipLoadType::Streaming},
        {Kind::UI_BUTTON, 1096, AudioClipLoadType::DecompressOnLoad},
        {Kind::FINISH, 18650, AudioClipLoadType::DecompressOnLoad},
        {Kind::ADD_STAR, MusicItem::kStreamFromBytes + 1, AudioClipLoadType::Streaming},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MusicItem::LoadTypeOf(c.kind, c.bytes), c.expected) << static_cast<int>(c.kind);

    // Capture goes on before Init, which starts the music, so the tune's first samples are kept as
    // well.
    backend->SetCaptureOutput(true);
    music->Init();
    ASSERT_TRUE(UntilLoaded());
    ASSERT_TRUE(item->clip);
    EXPECT_EQ(item->clip->loadType(),
              Mp3Stream::available() ? AudioClipLoadType::Streaming : AudioClipLoadType::DecompressOnLoad);
    // 24 s at 44100 Hz, or 1058400 samples, whichever load type was chosen.
    EXPECT_EQ(item->clip->samples(), 24 * 44100);
    Frames(30);
    const std::vector<float>& out = backend->capturedOutput();
    EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](float v) { return v != 0.0f; }))
        << "the tune is heard";
}

TEST_F(AudioSettingsTest, APlayBeforeTheClipLoadedStartsTheFrameAfterLoadingEnds) {
    music->PlayBGM();
    EXPECT_TRUE(item->WaitPlay);
    int loadedAt = -1;
    int playingAt = -1;
    for (int frame = 0; frame < 3000 && playingAt < 0; ++frame) {
        // Both marks are read before the frame is stepped, so they count on the same scale, and -1
        // means not seen yet.
        if (item->bInit && loadedAt < 0) loadedAt = frame;
        if (bgmSource->isPlaying()) playingAt = frame;
        if (loadedAt < 0) {
            EXPECT_FALSE(bgmSource->isPlaying());
        }
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GE(loadedAt, 0);
    EXPECT_LE(playingAt - loadedAt, 1);
    EXPECT_FALSE(item->WaitPlay);
    EXPECT_EQ(bgmSource->clip()->name(), "关卡背景音乐");
    // Only the end of the path is compared, since the assets root in front of it differs between
    // machines.
    EXPECT_NE(item->audioURL.find("/Audio/关卡背景音乐.mp3"), std::string::npos);
}

TEST_F(AudioSettingsTest, AStopBeforeTheClipLoadedCancelsTheWaitingPlay) {
    // No frame has run since SetUp, so the play can only be waiting, and the stop has to clear
    // that wait.
    music->PlayBGM();
    music->StopBGM();
    EXPECT_FALSE(item->WaitPlay);
    ASSERT_TRUE(UntilLoaded());
    // A waiting play would start within a frame of the load, so three frames are enough to show
    // that none was left.
    Frames(3);
    EXPECT_FALSE(bgmSource->isPlaying());
}

TEST_F(AudioSettingsTest, KindsPickTheirFileAndAMissingFileIsLoggedAndSilent) {
    struct Case {
        int type;
        const char* file;
    };
    // The values 7 and -1 get the same file as 0, the button sound.
    for (Case c : {Case{0, "UI按钮点击音效"}, Case{1, "关卡背景音乐"}, Case{2, "关卡结算音效"},
                   Case{3, "错误提示音效"}, Case{4, "获得星星"}, Case{7, "UI按钮点击音效"},
                   Case{-1, "UI按钮点击音效"}})
        EXPECT_EQ(MusicItem::FileNameOf(static_cast<MusicItem::EnumAudioType>(c.type)), c.file) << c.type;

    // An assets folder without the file: the item logs the failure, ends its load and plays nothing.
    LogCapture log;
    // (the test runner names the assets folder in the environment, which wins over the setting)
    const char* named = std::getenv("TH_ASSETS_DIR");
    // Copied because the pointer from getenv may stop being valid once the environment is changed.
    const std::string env = named ? named : "";
    const std::string shipped = Storage::assetsRoot();
    ::unsetenv("TH_ASSETS_DIR");
    Storage::SetAssetsRoot(folder->path());
    GameObject* go = GameObject::Create("Broken");
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    auto* broken = go->AddComponent<MusicItem>();
    // Asked to play before loading, so the failed load must also leave this waiting play without
    // sound.
    broken->Play();
    go->SetActive(true);
    // The result is not asserted here: a failed ASSERT returns from the test at once and would
    // skip the two lines that restore the assets root and the environment for later tests. bInit
    // is asserted after them.
    UntilLoaded(broken);
    Storage::SetAssetsRoot(shipped);
    if (named) ::setenv("TH_ASSETS_DIR", env.c_str(), 1);
    ASSERT_TRUE(broken->bInit);
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(broken->clip, nullptr);
    bool logged = false;
    // rfind with position 0 matches only at the start of the line, so this is a prefix test; the
    // rest of the message may vary.
    for (const std::string& line : log.messages(LogLevel::Error))
        logged = logged || line.rfind("Error loading audio clip: ", 0) == 0;
    EXPECT_TRUE(logged);
}

TEST_F(AudioSettingsTest, VibrationFollowsItsSwitch) {
    // SetUp cleared the counter, so the totals are exact: 1, still 1 with the switch off, then 2.
    music->PlayVirture();
    EXPECT_EQ(Handheld::vibrationCount(), 1);
    game->DataManager->SetVIBRATES(false);
    music->PlayVirture();
    EXPECT_EQ(Handheld::vibrationCount(), 1);
    game->DataManager->SetVIBRATES(true);
    music->PlayVirture();
    EXPECT_EQ(Handheld::vibrationCount(), 2);
}

}  // namespace
}  // namespace th
