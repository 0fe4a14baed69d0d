#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/backend_audio/SdlAudioBackend.h"
#include "platform/log/LogCapture.h"
#include "support/EngineFixture.h"

namespace th {
namespace {

// SDL's "dummy" driver is a device that takes sound and plays it nowhere, so these run anywhere.
SdlAudioBackend::Options Dummy() {
    SdlAudioBackend::Options o;
    o.driver = "dummy";
    return o;
}

TEST(SdlAudioBackendTest, OpensOnTheFirstSoundAndQueuesItBehindALead) {
    SdlAudioBackend b(Dummy());
    std::vector<float> quiet(2 * 735, 0.0f);
    b.Submit(quiet, 735, false);
    EXPECT_FALSE(b.isOpen());  // silence alone never opens the device
    std::vector<float> sound(2 * 735, 0.25f);
    b.Submit(sound, 735, true);
    ASSERT_TRUE(b.isOpen());
    // The lead (0.05 s) plus the block, less whatever the device thread already took.
    EXPECT_GT(b.queuedFrames(), 735);
    EXPECT_LE(b.queuedFrames(), 2205 + 735);
}

TEST(SdlAudioBackendTest, AStallDoesNotPileUpLatency) {
    SdlAudioBackend b(Dummy());
    std::vector<float> second(2 * 44100, 0.1f);
    b.Submit(second, 44100, true);  // a whole second at once
    ASSERT_TRUE(b.isOpen());
    EXPECT_LE(b.queuedFrames(), 11025);  // the 0.25 s cap
}

TEST(SdlAudioBackendTest, NoDeviceLogsOnceAndStaysSilent) {
    Debug::SetEchoToStderr(false);
    LogCapture log;
    SdlAudioBackend::Options o;
    o.driver = "no-such-driver";
    SdlAudioBackend b(o);
    std::vector<float> sound(2 * 100, 0.5f);
    for (int i = 0; i < 3; ++i)
        b.Submit(sound, 100, true);
    EXPECT_FALSE(b.isOpen());
    EXPECT_TRUE(b.failed());
    EXPECT_EQ(log.messages(LogLevel::Warning).size(), 1u);
    EXPECT_EQ(b.queuedFrames(), 0);
}

class SdlAudioSystemTest : public test::EngineFixture {
protected:
    void TearDown() override {
        AudioSystem::UseNullBackend();
        EngineFixture::TearDown();
    }
};

TEST_F(SdlAudioSystemTest, TheWindowBuildSwitchesToTheDevice) {
    AudioSystem::UseSdlBackend();
    EXPECT_STREQ(AudioSystem::backend().name(), "sdl");
    EXPECT_EQ(AudioSystem::nullBackend(), nullptr);
    Frames(2);  // nothing playing: the device is left alone, whatever this machine has
    EXPECT_FALSE(dynamic_cast<SdlAudioBackend&>(AudioSystem::backend()).isOpen());
    NullAudioBackend& n = AudioSystem::UseNullBackend();
    EXPECT_EQ(AudioSystem::nullBackend(), &n);
}

}  // namespace
}  // namespace th
