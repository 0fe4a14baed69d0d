/*
 * Checks how Storage chooses the data folder and the assets folder, using real folders under the
 * fixture's temp folder and temporary environment variables. The data folder is set explicitly or
 * derived from the environment, and each switch raises a version number. The assets root comes
 * from an explicit setting, then the environment, then a search of candidate folders. Both choices
 * are process-wide state, so the order of the setters and the scope of each ScopedEnv decide what
 * the checks see.
 */
#include <unistd.h>

#include <filesystem>
#include <string>

#include "StorageFixture.h"
#include "platform/storage/Storage.h"

namespace th::test {
namespace {

namespace fs = std::filesystem;
using StoragePathTest = StorageTest;

TEST_F(StoragePathTest, SetPersistentDataPathCreatesTheFolderAndBumpsTheVersion) {
    std::uint64_t before = Storage::persistentDataPathVersion();
    std::string nested = temp / "deep/nested/data";
    // The trailing slash must be dropped from the stored path, and all three missing levels must
    // be created.
    ASSERT_TRUE(Storage::SetPersistentDataPath(nested + "/"));
    EXPECT_EQ(Storage::persistentDataPath(), nested);
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_GT(Storage::persistentDataPathVersion(), before);

    // Asking again for the same folder still counts as a switch: the folder may have been replaced.
    std::uint64_t middle = Storage::persistentDataPathVersion();
    ASSERT_TRUE(Storage::SetPersistentDataPath(nested));
    EXPECT_GT(Storage::persistentDataPathVersion(), middle);
}

TEST_F(StoragePathTest, UncreatableDataFolderIsReported) {
    // A regular file cannot have children, so creating a folder beneath it fails whatever the
    // user's permissions.
    ASSERT_TRUE(File::WriteAllText(temp / "file", "x"));
    EXPECT_FALSE(Storage::SetPersistentDataPath(temp / "file/data"));
    ASSERT_EQ(log.messages(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.messages(LogLevel::Error)[0].find(temp / "file/data"), std::string::npos);
}

TEST_F(StoragePathTest, DefaultFolderFollowsXdgDataHomeThenHome) {
    struct Case {
        const char* name;
        std::optional<std::string> xdg;
        std::string expected;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME set", temp / "xdg", temp / "xdg/TidyHaven"},
        {"XDG_DATA_HOME unset", std::nullopt, temp / "home/.local/share/TidyHaven"},
        {"XDG_DATA_HOME empty", std::string(), temp / "home/.local/share/TidyHaven"},
        {"XDG_DATA_HOME relative is ignored", std::string("relative/xdg"),
         temp / "home/.local/share/TidyHaven"},
    };
    ScopedEnv home("HOME", temp / "home");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ASSERT_TRUE(Storage::SetPersistentDataPath(""));
        EXPECT_EQ(Storage::persistentDataPath(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));  // created on first use
        // The last three cases expect the same folder. Removing it makes each one prove that it
        // creates the folder itself.
        fs::remove_all(c.expected);
    }
    // A relative value would resolve against the working directory, so this shows that the ignored
    // one left no folder there.
    EXPECT_FALSE(fs::exists("relative"));
}

TEST_F(StoragePathTest, AssetsRootPrefersExplicitRootThenEnvironmentThenTheFolderFound) {
    // Unsets the variable for the whole test, so a value from the developer's own shell cannot
    // change the result.
    ScopedEnv noEnv("TH_ASSETS_DIR", std::nullopt);
    Storage::SetAssetsRoot("");
    // The expected root is the folder the search finds, or assets under the working directory when
    // it finds none.
    std::string found = Storage::LocateAssets().found.value_or(fs::current_path() / "assets");
    EXPECT_EQ(Storage::assetsRoot(), found);

    {
        ScopedEnv env("TH_ASSETS_DIR", temp / "from-env");
        // No setter runs between the change of the variable and this call, so the environment must
        // be read again rather than remembered from the check above.
        EXPECT_EQ(Storage::assetsRoot(), temp / "from-env");
        EXPECT_EQ(Storage::resourcesRoot(), temp / "from-env/Resources");
        // The game's --assets-dir beats the environment.
        Storage::SetAssetsRoot(temp / "explicit");
        EXPECT_EQ(Storage::assetsRoot(), temp / "explicit");
        EXPECT_EQ(Storage::streamingAssetsPath(), temp / "explicit/StreamingAssets");
        EXPECT_EQ(Storage::resourcesRoot(), temp / "explicit/Resources");
        Storage::SetAssetsRoot("");
        EXPECT_EQ(Storage::assetsRoot(), temp / "from-env");
    }
    EXPECT_EQ(Storage::assetsRoot(), found);
}

TEST_F(StoragePathTest, LocateAssetsTriesTheInstallLayoutThenTheSourceTree) {
    // The link names the running binary, so the expected paths do not depend on the working
    // directory.
    fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
    Storage::AssetsLookup lookup = Storage::LocateAssets();
    // This test binary sits in a build of the source tree, so the recorded source assets answer and
    // the search stops there.
    ASSERT_EQ(lookup.tried.size(), 3u);
    // Normalising folds the parent step as text only: from /b/tests the candidate is
    // /b/share/tidyhaven/assets, whether or not it exists.
    EXPECT_EQ(lookup.tried[0], (bin / "../share/tidyhaven/assets").lexically_normal());
    EXPECT_EQ(lookup.tried[1], bin / "assets");
    EXPECT_EQ(lookup.tried[2], TH_SOURCE_ASSETS_DIR);
    EXPECT_EQ(lookup.found, TH_SOURCE_ASSETS_DIR);
    EXPECT_TRUE(Storage::HoldsAssets(TH_SOURCE_ASSETS_DIR));
    EXPECT_FALSE(Storage::HoldsAssets(temp / "nothing"));
    EXPECT_FALSE(Storage::HoldsAssets(""));
}

TEST_F(StoragePathTest, FindAssetsAboveTakesTheNearestAssetsFolder) {
    ASSERT_TRUE(File::CreateDirectories(temp / "game/assets/Resources"));
    ASSERT_TRUE(File::CreateDirectories(temp / "game/build/tests/assets/Resources"));
    ASSERT_TRUE(File::CreateDirectories(temp / "game/build/bin/deep"));
    // A build folder that happens to be called "assets" holds no resources and is passed over.
    ASSERT_TRUE(File::CreateDirectories(temp / "game/build/bin/deep/assets"));
    ASSERT_TRUE(File::WriteAllText(temp / "game/build/bin/assets", "a file, not the folder"));

    // The search passes the empty deep/assets, then the plain file bin/assets, then build, which
    // has no assets entry, and stops at game/assets.
    EXPECT_EQ(Storage::FindAssetsAbove(temp / "game/build/bin/deep"), temp / "game/assets");
    // The starting folder's own assets child is tried first, so it wins over game/assets further
    // up.
    EXPECT_EQ(Storage::FindAssetsAbove(temp / "game/build/tests"), temp / "game/build/tests/assets");
    EXPECT_EQ(Storage::FindAssetsAbove(temp / "game"), temp / "game/assets");
}

}  // namespace
}  // namespace th::test
