/*
 * Exercises the PlayerPrefs key-value store through its static calls and through the prefs.json
 * file it keeps in the data folder. The store is shared by the whole process, so each test leans
 * on the fixture to start in a fresh folder and to leave nothing unsaved behind. Pointing Storage
 * at a folder, even the current one, makes the next PlayerPrefs call read that folder's file
 * again. The tests use this to tell what reached disk from what was only in memory. The captured
 * log shows when the store warned, failed or stayed quiet.
 */
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "StorageFixture.h"
#include "platform/storage/PlayerPrefs.h"

namespace th::test {
namespace {

class PlayerPrefsTest : public StorageTest {
protected:
    void TearDown() override {
        // Nothing pending may leak into the next test (it would warn there); this folder goes away.
        File::SetWriteFaultForTesting({});
        // The write fault has to be cleared before this, or the save would fail as it does in the
        // failed-save test. The temp folder still exists here, because the fixture's TempDir
        // member is destroyed only after TearDown has run.
        PlayerPrefs::Save();
        StorageTest::TearDown();
    }
    // Points the data folder at a new folder, as a test between cases or --data-dir does.
    void UseFolder(const std::string& dir) { ASSERT_TRUE(Storage::SetPersistentDataPath(dir)); }
    // Built from the fixture's dataDir, which UseFolder does not change, so it names the first
    // store's file even while another folder is in use.
    std::string prefsFile() const { return dataDir + "/prefs.json"; }
};

TEST_F(PlayerPrefsTest, TypedValuesDefaultsAndMismatchedTypes) {
    EXPECT_EQ(PlayerPrefs::GetString("Data"), "");
    EXPECT_EQ(PlayerPrefs::GetString("Data", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("Level", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("PlaytimeGA", 1.5f), 1.5f);

    PlayerPrefs::SetString("Data", "{\"Diamond\":5}");
    PlayerPrefs::SetInt("Level", -42);
    PlayerPrefs::SetFloat("PlaytimeGA", 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("Data"), "{\"Diamond\":5}");
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), -42);
    EXPECT_EQ(PlayerPrefs::GetFloat("PlaytimeGA"), 0.1f);

    // A key holds one type: reading it as another gives the default.
    EXPECT_EQ(PlayerPrefs::GetInt("Data", 3), 3);
    // There is no numeric conversion between types: the stored -42 is not returned as -42.0f.
    EXPECT_EQ(PlayerPrefs::GetFloat("Level", 2.0f), 2.0f);
    EXPECT_EQ(PlayerPrefs::GetString("PlaytimeGA", "d"), "d");
    // Setting another type replaces the value.
    PlayerPrefs::SetInt("Data", 9);
    EXPECT_EQ(PlayerPrefs::GetInt("Data"), 9);
    EXPECT_EQ(PlayerPrefs::GetString("Data", "gone"), "gone");

    EXPECT_TRUE(PlayerPrefs::HasKey("Level"));
    PlayerPrefs::DeleteKey("Level");
    EXPECT_FALSE(PlayerPrefs::HasKey("Level"));
    EXPECT_EQ(PlayerPrefs::GetInt("Level", 1), 1);
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("Data"));
    EXPECT_FALSE(PlayerPrefs::HasKey("PlaytimeGA"));
}

TEST_F(PlayerPrefsTest, SavedValuesComeBackWhenTheFolderIsUsedAgain) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The newline, the quotes and the non-ASCII character must each survive JSON escaping and
    // parsing.
    PlayerPrefs::SetString("Data", "line\n\"quoted\" 家");
    PlayerPrefs::SetString("空", "");
    PlayerPrefs::SetInt("max", std::numeric_limits<int>::max());
    PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
    PlayerPrefs::SetFloat("tenth", 0.1f);
    PlayerPrefs::SetFloat("whole", 3.0f);
    // 1e-38f is below the smallest normal float, about 1.175e-38, so this covers a subnormal
    // value.
    PlayerPrefs::SetFloat("tiny", 1e-38f);
    // JSON has no number for NaN or the infinities, so the store must write them in some other
    // form and still read them back as floats.
    PlayerPrefs::SetFloat("nan", nan);
    PlayerPrefs::SetFloat("inf", inf);
    PlayerPrefs::SetFloat("-inf", -inf);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::filePath(), prefsFile());

    // Another folder has its own, empty store.
    UseFolder(temp / "other");
    EXPECT_FALSE(PlayerPrefs::HasKey("Data"));
    EXPECT_TRUE(PlayerPrefs::Save());  // nothing to write
    EXPECT_FALSE(File::Exists(temp / "other/prefs.json"));

    UseFolder(dataDir);
    EXPECT_EQ(PlayerPrefs::GetString("Data"), "line\n\"quoted\" 家");
    EXPECT_TRUE(PlayerPrefs::HasKey("空"));
    EXPECT_EQ(PlayerPrefs::GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerPrefs::GetFloat("tenth"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetFloat("whole"), 3.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("whole", -1), -1);  // a whole float stays a float
    EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), 1e-38f);
    // NaN is unequal to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
    EXPECT_EQ(PlayerPrefs::GetFloat("inf"), inf);
    EXPECT_EQ(PlayerPrefs::GetFloat("-inf"), -inf);

    // The file is plain JSON with floats in their short form.
    std::string text = *File::ReadAllText(prefsFile());
    nlohmann::json json = nlohmann::json::parse(text);
    EXPECT_EQ(json["int"]["max"], std::numeric_limits<int>::max());
    EXPECT_EQ(json["string"]["Data"], "line\n\"quoted\" 家");
    // 0.1f widened to double would print as 0.10000000149011612. The comma in the pattern proves
    // that the digits stop after 0.1, and it relies on another float following this one in the
    // file.
    EXPECT_NE(text.find("\"tenth\": 0.1,"), std::string::npos) << text;
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(PlayerPrefsTest, ChangesReachDiskOnlyThroughSave) {
    PlayerPrefs::SetInt("Level", 4);
    EXPECT_FALSE(File::Exists(prefsFile()));
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("Level", 5);
    PlayerPrefs::DeleteKey("never-there");

    // Switching folders drops the unsaved change, with a warning at the next use.
    UseFolder(temp / "other");
    UseFolder(dataDir);
    // This is the first use since both switches, so the store notices them together and warns
    // once. The path is again the one it last used, so comparing paths alone would miss the
    // change. The value is the saved 4, not the dropped 5.
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 4);
    EXPECT_EQ(log.Count("PlayerPrefs: unsaved changes dropped because the data folder changed"), 1u);
    EXPECT_FALSE(File::Exists(temp / "other/prefs.json"));

    // An emptied store still counts as changed and has to be written, or the saved Level of 4
    // would return on the next read.
    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    UseFolder(dataDir);
    EXPECT_FALSE(PlayerPrefs::HasKey("Level"));
}

TEST_F(PlayerPrefsTest, AFailedSaveKeepsTheOldFileAndTheChangesForTheNextSave) {
    PlayerPrefs::SetInt("Level", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    std::string saved = *File::ReadAllText(prefsFile());

    PlayerPrefs::SetInt("Level", 2);
    // The fault answers true whatever the stage and size, so the save cannot get through.
    File::SetWriteFaultForTesting([](File::WriteStage, std::size_t) { return true; });
    EXPECT_FALSE(PlayerPrefs::Save());
    File::SetWriteFaultForTesting({});
    EXPECT_EQ(File::ReadAllText(prefsFile()), saved);
    EXPECT_EQ(log.messages(LogLevel::Error).size(), 1u);

    // Nothing is set again before this save, so reading 2 afterwards proves that the failed save
    // left the change pending.
    ASSERT_TRUE(PlayerPrefs::Save());
    UseFolder(dataDir);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 2);
}

TEST_F(PlayerPrefsTest, CorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
    // Each text breaks a different rule. 3000000000, for example, is valid JSON but exceeds the
    // int maximum of 2147483647. One bad entry condemns the whole file.
    const char* files[] = {
        "{\"int\": {\"Level\": 3",             // cut short
        "[1, 2, 3]",                           // not an object
        "{\"int\": [1]}",                      // a section that is not an object
        "{\"int\": {\"Level\": \"three\"}}",   // wrong type
        "{\"int\": {\"Level\": 3000000000}}",  // out of range for an int
        "{\"float\": {\"x\": \"fast\"}}",      // not a float
        "{\"string\": {\"Data\": 5}}",         // not a string
    };
    for (const char* content : files) {
        SCOPED_TRACE(content);
        // Clearing the log on each pass lets the check below expect exactly one warning per case.
        log.Clear();
        ASSERT_TRUE(File::WriteAllText(prefsFile(), content));
        UseFolder(dataDir);
        // This call triggers the load, so it has to come before the checks on the moved file and
        // the log.
        EXPECT_FALSE(PlayerPrefs::HasKey("Level"));
        EXPECT_FALSE(File::Exists(prefsFile()));
        // The same .corrupt name serves every case, so a later corrupt file must be able to
        // replace an earlier one.
        EXPECT_EQ(File::ReadAllText(prefsFile() + ".corrupt"), content);
        ASSERT_EQ(log.messages(LogLevel::Warning).size(), 1u);
        EXPECT_NE(log.messages(LogLevel::Warning)[0].find(prefsFile() + " is corrupt"), std::string::npos);
    }
    // The store works normally afterwards.
    PlayerPrefs::SetInt("Level", 8);
    ASSERT_TRUE(PlayerPrefs::Save());
    UseFolder(dataDir);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 8);
}

TEST_F(PlayerPrefsTest, UnknownSectionsAreIgnoredAndMissingSectionsAreEmpty) {
    // The unknown section holds a plain string. In a known section such as int, a value that is
    // not an object would make the file corrupt.
    ASSERT_TRUE(File::WriteAllText(prefsFile(), R"({"int": {"Level": 6}, "comment": "from a newer build"})"));
    UseFolder(dataDir);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 6);
    EXPECT_FALSE(PlayerPrefs::HasKey("comment"));
    EXPECT_TRUE(log.entries().empty());
}

}  // namespace
}  // namespace th::test
