/*
 * Checks how a list of command-line arguments becomes launch options. ParseLaunchOptions gives
 * back a result whose options are set on success and whose error says what was wrong on failure.
 * One test compares the fields of a full line with those of an empty one, the other runs a table
 * of bad lines.
 */
#include <gtest/gtest.h>

#include "game/LaunchOptions.h"

using namespace th::app;

TEST(LaunchOptions, ReadsEveryFlag) {
    auto r =
        ParseLaunchOptions({"--headless", "--frames", "120", "--data-dir", "/tmp/d", "--script", "s.txt",
                            "--screenshot-dir", "shots", "--autoplay", "--devlink", "--level", "3",
                            "--assets-dir", "/opt/th/assets", "--offscreen-fallback", "--size", "540x960"});
    // An assertion, since the lines below dereference the options.
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->headless);
    EXPECT_TRUE(r.options->autoplay);
    EXPECT_TRUE(r.options->devlink);
    EXPECT_EQ(r.options->frames, 120);
    EXPECT_EQ(r.options->dataDir, "/tmp/d");
    EXPECT_EQ(r.options->scriptFile, "s.txt");
    EXPECT_EQ(r.options->screenshotDir, "shots");
    EXPECT_EQ(r.options->level, 3);
    EXPECT_EQ(r.options->screenWidth, 540);
    EXPECT_EQ(r.options->screenHeight, 960);
    // An empty line is valid and gives the defaults. The table below refuses --level 0, so a level
    // of 0 here means none was asked for.
    auto none = ParseLaunchOptions({});
    ASSERT_TRUE(none.options);
    EXPECT_EQ(none.options->frames, -1);
    EXPECT_FALSE(none.options->devlink);
    EXPECT_EQ(none.options->level, 0);
    EXPECT_EQ(r.options->assetsDir, "/opt/th/assets");
    EXPECT_TRUE(r.options->offscreenFallback);
    EXPECT_FALSE(none.options->offscreenFallback);
    EXPECT_TRUE(none.options->assetsDir.empty());
}

TEST(LaunchOptions, RejectsBadInputWithAReason) {
    // The fragment sought is the flag or the quoted value. 5x must fail as a whole, not pass as 5,
    // and --headless after --data-dir is not taken for a folder.
    struct Case {
        std::vector<std::string> args;
        const char* errorPart;
    } cases[] = {
        {{"--frames"}, "--frames"},
        {{"--frames", "ten"}, "'ten'"},
        {{"--frames", "-3"}, "--frames"},
        {{"--frames", "5x"}, "'5x'"},
        {{"--data-dir"}, "--data-dir"},
        {{"--data-dir", "--headless"}, "folder"},
        {{"--fullscreen"}, "'--fullscreen'"},
        {{"--level", "0"}, "'0'"},
        {{"--level", "two"}, "'two'"},
        {{"--level"}, "--level"},
        {{"--assets-dir"}, "--assets-dir"},
        {{"--size", "540"}, "'540'"},
        {{"--size", "0x960"}, "'0x960'"},
        {{"--size", "540x960x2"}, "'540x960x2'"},
        {{"--size"}, "--size"},
    };
    for (const auto& c : cases) {
        auto r = ParseLaunchOptions(c.args);
        EXPECT_FALSE(r.options);
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
    }
}
