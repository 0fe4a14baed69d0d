/*
 * Tests loading of game assets from a temporary folder tree. The fixture fills the tree and points
 * Storage at it, then the tests read through Resources, which takes paths without an extension,
 * and through StreamingAssets, which takes full relative names. A missing asset gives an empty
 * result and no log entry, while a path that would leave its folder also gives an empty result but
 * logs an error.
 */
#include <string>
#include <vector>

#include "StorageFixture.h"
#include "platform/storage/AssetPath.h"
#include "platform/storage/Resources.h"
#include "platform/storage/StreamingAssets.h"

namespace th::test {
namespace {

// A small assets folder of our own, with a secret file beside it that no asset path may reach.
class AssetsTest : public StorageTest {
protected:
    void SetUp() override {
        // The base has to be set up first, because temp is used on the next line.
        StorageTest::SetUp();
        root = temp / "assets";
        Put("Resources/Config/LevelConfig.json", R"({"cfgData":[{"ID":1}]})");
        Put("Resources/Config/Notes.txt", "plain text");
        Put("Resources/Config/Blob.bytes", std::string("\x01\x00\x02", 3));
        Put("Resources/Both.json", "json wins");
        Put("Resources/Both.txt", "txt loses");
        Put("Resources/..hidden.json", "dots in a name are fine");
        Put("StreamingAssets/Audio/click.mp3", std::string("ID3\x00\xff", 5));
        // This secret lies one level above Resources and the next one two levels above, so
        // "../secret" and "../../secret" would each hit a real file if the check let them through.
        Put("secret.json", "outside the resources");
        File::WriteAllText(temp / "secret.json", "outside the assets");
        Storage::SetAssetsRoot(root);
    }
    void TearDown() override {
        // The root is set through a static call and would outlast this fixture, so it is reset
        // before the base cleans up.
        Storage::SetAssetsRoot("");
        StorageTest::TearDown();
    }
    // A failing ASSERT returns from Put only; SetUp would carry on with its next file.
    void Put(const std::string& relative, const std::string& content) {
        std::filesystem::path path = std::filesystem::path(root) / relative;
        ASSERT_TRUE(File::CreateDirectories(path.parent_path()));
        ASSERT_TRUE(File::WriteAllText(path, content));
    }

    // As a member it is in place before SetUp runs and lasts until after TearDown.
    ScopedEnv noEnv{"TH_ASSETS_DIR", std::nullopt};
    std::string root;
};

TEST_F(AssetsTest, ResourcesLoadByPathWithoutExtensionInJsonTxtBytesOrder) {
    EXPECT_EQ(Resources::LoadText("Config/LevelConfig"), R"({"cfgData":[{"ID":1}]})");
    EXPECT_EQ(Resources::LoadText("Config/Notes"), "plain text");
    EXPECT_EQ(Resources::LoadBytes("Config/Blob"), (std::vector<std::uint8_t>{1, 0, 2}));
    EXPECT_EQ(Resources::LoadText("Both"), "json wins");
    // Only a whole path component of ".." climbs; a name that merely begins with two dots is an
    // ordinary file.
    EXPECT_EQ(Resources::LoadText("..hidden"), "dots in a name are fine");
    EXPECT_EQ(Resources::Locate("Both"), root + "/Resources/Both.json");

    EXPECT_FALSE(Resources::LoadText("Config/Missing").has_value());
    EXPECT_FALSE(Resources::LoadText("Config/LevelConfig.json").has_value());  // no extension in paths
    EXPECT_FALSE(Resources::LoadText("Config").has_value());                   // a folder is no resource
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(AssetsTest, StreamingAssetsReadByRelativePath) {
    EXPECT_EQ(StreamingAssets::ReadBytes("Audio/click.mp3"),
              (std::vector<std::uint8_t>{'I', 'D', '3', 0, 0xff}));
    // The text read keeps all five bytes, although the fourth is a NUL.
    EXPECT_EQ(StreamingAssets::ReadText("Audio/click.mp3")->size(), 5u);
    EXPECT_EQ(StreamingAssets::PathOf("Audio/click.mp3"), root + "/StreamingAssets/Audio/click.mp3");
    EXPECT_FALSE(StreamingAssets::ReadBytes("Audio/missing.mp3").has_value());
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(AssetsTest, PathsThatEscapeTheRootAreRefusedAndLogged) {
    // Paths that leave the folders (the backslash ones would on other systems); most would reach a
    // secret.json placed beside or above the folders.
    struct Escape {
        const char* resource;
        const char* streaming;
    };
    // "Config/../../secret" enters Config, climbs back to Resources and then to the assets root,
    // so looking at the start of a path is not enough.
    const Escape escapes[] = {
        {"../secret", "../secret.json"},
        {"../../secret", "../../secret.json"},
        {"Config/../../secret", "Audio/../../secret.json"},
        {"..", ".."},
        {"/etc/passwd", "/etc/passwd"},
        {"", ""},
        {"Config\\..\\..\\secret", "Audio\\..\\..\\secret.json"},
    };
    for (const Escape& e : escapes) {
        SCOPED_TRACE(e.resource);
        // Clearing per case makes the count of two below belong to this path alone.
        log.Clear();
        EXPECT_FALSE(AssetPath::IsSafeRelative(e.resource));
        EXPECT_FALSE(AssetPath::IsSafeRelative(e.streaming));
        EXPECT_FALSE(Resources::LoadText(e.resource).has_value());
        EXPECT_FALSE(StreamingAssets::ReadText(e.streaming).has_value());
        // One error comes from each loader, in call order; the two IsSafeRelative calls add none.
        ASSERT_EQ(log.messages(LogLevel::Error).size(), 2u);
        EXPECT_NE(log.messages(LogLevel::Error)[0].find("Resources"), std::string::npos);
        EXPECT_NE(log.messages(LogLevel::Error)[1].find("StreamingAssets"), std::string::npos);
    }
    // The explicit length keeps the NUL in the view; a plain literal would end at "a".
    EXPECT_FALSE(AssetPath::IsSafeRelative(std::string_view("a\0b", 3)));
    // A "." component stays in the same folder, so it is allowed.
    EXPECT_TRUE(AssetPath::IsSafeRelative("Audio/./click.mp3"));
}

}  // namespace
}  // namespace th::test
