/*
 * Boots the game to its home scene and reads the Info log to check that scene switches leave a
 * timing line and that the boot ends once, after the first scene is in. The LogCapture has to
 * exist before BootToHome, as the lines written during the boot are the ones counted. Matching
 * filters the captured lines and the tests compare how many remain.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "flow/BootFixture.h"

using namespace th;

namespace {

class SceneTimingTest : public test::BootFixture {};

// The log lines that match `pattern`, in order.
std::vector<std::string> Matching(const LogCapture& log, const std::string& pattern) {
    std::vector<std::string> out;
    const std::regex re(pattern);
    // The whole line has to fit the pattern, so text before or after it drops the line.
    for (const std::string& line : log.messages(LogLevel::Info))
        if (std::regex_match(line, re)) out.push_back(line);
    return out;
}

}  // namespace

TEST_F(SceneTimingTest, EverySwitchLogsItsTimeAndTheFirstSceneShownEndsTheBoot) {
    LogCapture log;
    BootToHome();
    EXPECT_EQ(Matching(log, R"(Scene Home entered in \d+ ms)").size(), 1u);
    ASSERT_EQ(Matching(log, R"(Boot finished in \d+ ms \(Home shown\))").size(), 1u);
    // One copy holds the lines so that both iterators belong to the same vector and can be
    // compared.
    const std::vector<std::string> all = log.messages(LogLevel::Info);
    auto home = std::find_if(all.begin(), all.end(),
                             [](const std::string& l) { return l.rfind("Scene Home", 0) == 0; });
    auto boot = std::find_if(all.begin(), all.end(),
                             [](const std::string& l) { return l.rfind("Boot finished", 0) == 0; });
    EXPECT_LT(home, boot) << "the boot ends once the home is in";

    auto toMap = HomeSceneManager::Instance().EnterScene("Map");
    ASSERT_TRUE(Finish(toMap));
    auto back = HomeSceneManager::Instance().EnterScene("Home");
    ASSERT_TRUE(Finish(back));
    EXPECT_EQ(Matching(log, R"(Scene Map entered in \d+ ms)").size(), 1u);
    EXPECT_EQ(Matching(log, R"(Scene Home entered in \d+ ms)").size(), 2u);
    EXPECT_EQ(Matching(log, R"(Boot finished in .*)").size(), 1u) << "once a boot";
}

TEST_F(SceneTimingTest, ANewGameIsANewBoot) {
    LogCapture log;
    BootToHome();
    EXPECT_EQ(Matching(log, R"(Boot finished in \d+ ms \(Home shown\))").size(), 1u);
}
