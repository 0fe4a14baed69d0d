/*
 * Checks audio sources by stepping frames and comparing two views: the source's own state, and the
 * records the backend keeps of each play with its start, stop and reason. Clips are made by sample
 * count at 44100 samples a second, and a frame is 1/60 s, so every expected time follows from
 * those numbers: 4410 samples last 0.1 s, or 6 frames. Sound is mixed as frames advance, so
 * positions move only when a test calls Frames.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "platform/core/Instantiate.h"
#include "platform/log/LogCapture.h"
#include "platform/time/Time.h"

namespace th {
namespace {

// Length of one sample in seconds, the tolerance for positions and ends that fall on whole
// samples.
constexpr double kSample = 1.0 / 44100.0;

class AudioSourceTest : public test::AudioFixture {};

TEST_F(AudioSourceTest, PlayIsRecordedAndEndsAfterTheClip) {
    // 0.5 s of sound started at frame 6 (t = 0.1 s).
    AudioSource* s = NewSource("Win", Constant("fanfare", 0.1f, 22050));
    s->volume = 0.8f;
    Frames(6);
    s->Play();
    ASSERT_EQ(backend().plays().size(), 1u);
    // This is a copy, so it doesn't follow later changes and has to be read again once the sound
    // has ended.
    AudioPlayRecord r = backend().plays().back();
    EXPECT_EQ(r.clipName, "fanfare");
    EXPECT_EQ(r.sourceName, "Win");
    EXPECT_NEAR(r.startTime, 0.1, 1e-9);
    EXPECT_FALSE(r.loop);
    EXPECT_FLOAT_EQ(r.volume, 0.8f);
    EXPECT_FALSE(r.stopped());
    EXPECT_TRUE(s->isPlaying());

    Frames(15);  // a quarter second later
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.25, kSample);
    // The clip lasts 30 frames: after 15 + 14 it's still playing, and the thirtieth ends it at 0.1
    // + 0.5 = 0.6 s. The position then goes back to zero.
    Frames(14);
    EXPECT_TRUE(s->isPlaying());
    Frames(1);  // the frame that covers the clip's last sample
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    r = backend().plays().back();
    EXPECT_EQ(r.stopReason, AudioStopReason::Ended);
    EXPECT_NEAR(r.stopTime, 0.6, kSample);
    EXPECT_EQ(AudioSystem::playingSourceCount(), 0);
}

TEST_F(AudioSourceTest, LoopKeepsGoingUntilStopped) {
    AudioSource* s = NewSource("BGM", Constant("tune", 0.1f, 4410));  // 0.1 s
    s->loop = true;
    s->Play();
    Frames(21);  // 0.35 s: three and a half times round
    EXPECT_TRUE(s->isPlaying());
    // 0.35 s is three rounds of 0.1 s and 0.05 s into the fourth; the position counts within the
    // round. All rounds belong to one play record.
    EXPECT_NEAR(s->time(), 0.05, kSample);
    EXPECT_TRUE(backend().plays().back().loop);

    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    const AudioPlayRecord& r = backend().plays().back();
    EXPECT_EQ(r.stopReason, AudioStopReason::Stopped);
    EXPECT_NEAR(r.stopTime, 0.35, 1e-9);
    EXPECT_EQ(backend().plays().size(), 1u);

    // Turning loop off while it plays lets it finish the current round.
    s->Play();
    Frames(9);  // 0.15 s: in the second round
    s->loop = false;
    // With loop off, three more frames bring the total to 12, or 0.2 s, which is the end of the
    // second round. The reason is Ended because the clip ran out and nobody stopped it.
    Frames(3);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(backend().plays().back().stopReason, AudioStopReason::Ended);
    EXPECT_NEAR(backend().plays().back().stopTime - backend().plays().back().startTime, 0.2, kSample);
}

TEST_F(AudioSourceTest, PlayAgainRestartsFromTheBeginning) {
    AudioSource* s = NewSource("Click", Constant("click", 0.1f, 44100));
    s->Play();
    Frames(30);
    EXPECT_NEAR(s->time(), 0.5, kSample);
    // Playing again closes the first record as Stopped at 0.5 s and opens a second one; the same
    // record isn't reused.
    s->Play();
    EXPECT_EQ(s->time(), 0.0f);
    ASSERT_EQ(backend().plays().size(), 2u);
    EXPECT_EQ(backend().plays()[0].stopReason, AudioStopReason::Stopped);
    EXPECT_NEAR(backend().plays()[0].stopTime, 0.5, 1e-9);
    EXPECT_FALSE(backend().plays()[1].stopped());
    Frames(6);
    EXPECT_NEAR(s->time(), 0.1, kSample);
}

// 12 frames reach 0.2 s, the 30 paused frames add nothing, and 6 more give 0.3 s. A paused source
// isn't playing, yet its record stays open, so going on doesn't make a new play.
TEST_F(AudioSourceTest, PauseHoldsThePosition) {
    AudioSource* s = NewSource("Music", Constant("tune", 0.1f, 44100));
    s->Play();
    Frames(12);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    Frames(30);
    EXPECT_NEAR(s->time(), 0.2, kSample);
    s->UnPause();
    Frames(6);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.3, kSample);
    EXPECT_FALSE(backend().plays().back().stopped());
}

TEST_F(AudioSourceTest, DisabledSourcesDoNotPlayAndSwitchingOffStops) {
    LogCapture log;
    AudioSource* s = NewSource("Wrong", Constant("bump", 0.1f, 44100));
    s->SetEnabled(false);
    s->Play();
    EXPECT_TRUE(log.Contains("Can not play a disabled audio source"));
    EXPECT_TRUE(backend().plays().empty());
    EXPECT_FALSE(s->isPlaying());

    s->SetEnabled(true);  // playOnAwake: enabling with a clip plays it
    ASSERT_EQ(backend().plays().size(), 1u);
    Frames(3);
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(backend().plays().back().stopReason, AudioStopReason::Stopped);
    EXPECT_NEAR(backend().plays().back().stopTime, 0.05, 1e-9);

    // With playOnAwake off, activating the object again must not start the clip, so the count
    // stays at one until Play is called.
    s->playOnAwake = false;
    s->gameObject()->SetActive(true);
    EXPECT_EQ(backend().plays().size(), 1u);
    s->Play();
    Object::Destroy(s->gameObject());
    // Destroy takes effect at the end of a frame, so one has to pass before the play is closed.
    Frames(1);
    EXPECT_EQ(backend().plays().back().stopReason, AudioStopReason::Stopped);
    EXPECT_EQ(AudioSystem::playingSourceCount(), 0);
}

TEST_F(AudioSourceTest, ClipChangesAndMissingClips) {
    AudioSource* s = NewSource("Item", nullptr);
    s->Play();  // a failed load leaves the source without a clip: silent, nothing recorded
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(backend().plays().empty());

    s->SetClip(Constant("a", 0.1f, 44100));
    s->Play();
    // Changing the clip stops the current sound but doesn't start the new one; that takes another
    // Play.
    s->SetClip(Constant("b", 0.1f, 44100));
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(backend().plays().back().stopReason, AudioStopReason::Stopped);
    s->Play();
    EXPECT_EQ(backend().plays().back().clipName, "b");
    EXPECT_EQ(backend().PlayCount("a"), 1u);
    EXPECT_EQ(backend().PlaysOf("b").size(), 1u);
}

// The main clip and the two one-shots each get a record, but only the one-shots are counted by
// oneShotCount. A one-shot's volume is multiplied by the source's: 0.5 * 0.5 = 0.25. After 12
// frames (0.2 s) the 0.1 s sound is over and the 1 s one goes on until Stop, which ends it along
// with the clip.
TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAndStopWithIt) {
    AudioSource* s = NewSource("Effects", Constant("main", 0.1f, 44100));
    s->volume = 0.5f;
    s->Play();
    s->PlayOneShot(Constant("sparkle", 0.1f, 4410), 0.5f);
    s->PlayOneShot(Constant("sparkle", 0.1f, 44100));
    EXPECT_EQ(s->oneShotCount(), 2);
    ASSERT_EQ(backend().plays().size(), 3u);
    EXPECT_TRUE(backend().plays()[1].oneShot);
    EXPECT_FLOAT_EQ(backend().plays()[1].volume, 0.25f);
    Frames(12);  // the short one is over
    EXPECT_EQ(s->oneShotCount(), 1);
    EXPECT_EQ(backend().plays()[1].stopReason, AudioStopReason::Ended);
    EXPECT_NEAR(backend().plays()[1].stopTime, 0.1, kSample);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.2, kSample);  // the main clip was not disturbed
    s->Stop();
    EXPECT_EQ(s->oneShotCount(), 0);
    EXPECT_EQ(backend().Playing().size(), 0u);
}

TEST_F(AudioSourceTest, InstantiateCopiesSettingsNotPlayback) {
    AudioSource* s = NewSource("Src", Constant("c", 0.1f, 44100));
    s->volume = 0.3f;
    s->loop = true;
    // Otherwise the copy could start by itself on creation, and the check that playback isn't
    // copied would mean nothing.
    s->playOnAwake = false;
    s->Play();
    GameObject* copy = Instantiate(s->gameObject(), nullptr, true);
    AudioSource* c = copy->GetComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->clip(), s->clip());
    EXPECT_FLOAT_EQ(c->volume, 0.3f);
    EXPECT_TRUE(c->loop);
    EXPECT_FALSE(c->isPlaying());
    c->Play();
    // Source and copy play independently, so both are counted.
    EXPECT_EQ(AudioSystem::playingSourceCount(), 2);
}

TEST_F(AudioSourceTest, SoundFollowsUnscaledTimeAndEngineResetClears) {
    AudioSource* s = NewSource("Music", Constant("tune", 0.1f, 44100));
    s->Play();
    Time::SetTimeScale(0.0f);  // the game is paused, the music is not
    Frames(6);
    EXPECT_NEAR(s->time(), 0.1, kSample);
    Time::SetTimeScale(1.0f);

    // The reset clears the records, the playing sources and the mixing clock. The source pointer
    // isn't used after this; one more frame then takes the clock from zero to 1/60 s.
    Engine::Reset();
    EXPECT_TRUE(backend().plays().empty());
    EXPECT_EQ(AudioSystem::playingSourceCount(), 0);
    EXPECT_EQ(AudioSystem::mixedTime(), 0.0);
    Frames(1);  // the reset dropped the source without messages; mixing must not touch it
    EXPECT_NEAR(AudioSystem::mixedTime(), 1.0 / 60.0, 1e-12);
}

}  // namespace
}  // namespace th
