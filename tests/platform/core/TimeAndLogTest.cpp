/*
 * Checks the engine's clock, its run loop and its log by stepping frames and comparing exact
 * results. The clock test is one running total: its blocks start from the times the earlier ones
 * left, so the steps cannot be reordered without new numbers. The log test sends the same lines to
 * a capture and to a file.
 */
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/core/Application.h"
#include "platform/log/LogCapture.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

using namespace th;

using TimeAndLog = test::EngineFixture;

TEST_F(TimeAndLog, FixedClockIsExact) {
    Frames(60);
    EXPECT_DOUBLE_EQ(Time::timeAsDouble(), 1.0);
    EXPECT_EQ(Time::frameCount(), 60);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 60.0f);

    // Sixty half-speed frames add 0.5 s of game time to the earlier 1.0, while unscaled and real
    // time gain a full second.
    Time::SetTimeScale(0.5f);
    Frames(60);
    EXPECT_DOUBLE_EQ(Time::timeAsDouble(), 1.5);
    EXPECT_DOUBLE_EQ(Time::unscaledTimeAsDouble(), 2.0);
    EXPECT_DOUBLE_EQ(Time::realtimeAsDouble(), 2.0);

    Time::SetTimeScale(0.0f);
    Frames(1);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_GT(Time::unscaledDeltaTime(), 0.0f);

    // A stall counts as at most the maximum delta of game time, but real time sees it all.
    Time::SetTimeScale(1.0f);
    Engine::Step(2.0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
    EXPECT_NEAR(Time::realtimeAsDouble(), 2.0 + 1.0 / 60.0 + 2.0, 1e-9);
}

TEST_F(TimeAndLog, RunStopsWhenTheGameQuits) {
    int hookFrames = 0;
    Engine::AddFrameHook(Engine::Phase::AfterUpdate, [&] {
        if (++hookFrames == 5) Application::Quit();
    });
    // The frame that calls Quit still counts, hence 5; the quit state then lasts, so a second Run
    // returns 0.
    EXPECT_EQ(Engine::Run(100), 5);
    EXPECT_EQ(Engine::Run(100), 0);
}

TEST_F(TimeAndLog, CaptureSeesExactLinesAndTheFileGetsThem) {
    std::string path = ::testing::TempDir() + "/tidyhaven_log_test.txt";
    std::remove(path.c_str());
    ASSERT_TRUE(Debug::SetLogFile(path));
    LogCapture capture;
    Debug::Log("GameManager::Init");
    Debug::LogWarning("低电量");
    Debug::LogError("handle1");
    Debug::SetLogFile("");

    EXPECT_EQ(capture.messages(), (std::vector<std::string>{"GameManager::Init", "低电量", "handle1"}));
    EXPECT_EQ(capture.messages(LogLevel::Warning), std::vector<std::string>{"低电量"});
    EXPECT_TRUE(capture.Contains("handle1"));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[info] GameManager::Init\n[warning] 低电量\n[error] handle1\n");
    std::remove(path.c_str());
}
