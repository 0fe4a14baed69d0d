/*
 * Checks how the player record is loaded, saved, migrated and repaired, using the game manager's
 * object and scratch folder that the fixture sets up. Each test puts a save file, a preference key
 * or nothing in place, calls LoadData, and then looks at the record, the files and the log. The
 * fixture counts a write whenever a file write reaches its rename stage, so tests reset that count
 * through LoadNewPlayer before measuring. A second DataManager stands for the next launch, since
 * it can learn the record only from storage.
 */
#include <string>
#include <vector>

#include "data/DataManagerFixture.h"
#include "platform/log/LogCapture.h"
#include "platform/serial/JsonUtility.h"
#include "platform/storage/PlayerPrefs.h"

using namespace th;

namespace {

using PlayerData = test::DataManagerFixture;

// The exact save text, so field order and the absence of spaces count too. The star list is
// indexed by level number: levels 1, 2 and 4 hold 3, 2 and 1 stars, and entry 0 stays 0.
const char* const kSampleText =
    "{\"JemCount\":120,\"TicksCount\":3,\"StarCount\":7,\"CurrentLevelId\":4,\"HasFinishLevel\":true,"
    "\"CurrentLevelRewardCount\":40,\"CurrentLevelADRewardCount\":100,\"Sound\":false,\"BGM\":true,"
    "\"VIBRATES\":false,\"CurrentZone\":1,\"LevelStarCount\":[0,3,2,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"
    "\"FinishLevels\":[1,2,4]}";

// Leaves BGM at its default of true and sets only three star entries, so the expected text also
// covers fields that were never assigned.
Data SampleRecord() {
    Data record;
    record.JemCount = 120;
    record.TicksCount = 3;
    record.StarCount = 7;
    record.CurrentLevelId = 4;
    record.HasFinishLevel = true;
    record.CurrentLevelRewardCount = 40;
    record.CurrentLevelADRewardCount = 100;
    record.Sound = false;
    record.VIBRATES = false;
    record.CurrentZone = 1;
    record.LevelStarCount[1] = 3;
    record.LevelStarCount[2] = 2;
    record.LevelStarCount[4] = 1;
    record.FinishLevels = {1, 2, 4};
    return record;
}

}  // namespace

// The fixture's highest level is 5, which needs 6 star entries, so the default list keeps its 20.
// A missing save is normal for a new player and must not log an error or create a file.
TEST_F(PlayerData, NewPlayerStartsFromTheDefaultsWithoutWriting) {
    LogCapture log;
    dataManager->LoadData();
    EXPECT_TRUE(dataManager->isLoaded());
    EXPECT_EQ(dataManager->JemCount(), 0);
    EXPECT_EQ(dataManager->TicksCount(), 0);
    EXPECT_EQ(dataManager->StarCount(), 0);
    EXPECT_EQ(dataManager->CurrentLevelId(), -1);
    EXPECT_FALSE(dataManager->HasFinishLevel());
    EXPECT_EQ(dataManager->CurrentLevelRewardCount(), 0);
    EXPECT_EQ(dataManager->CurrentLevelADRewardCount(), 0);
    EXPECT_TRUE(dataManager->Sound());
    EXPECT_TRUE(dataManager->BGM());
    EXPECT_TRUE(dataManager->VIBRATES());
    EXPECT_EQ(dataManager->CurrentZone(), 0);
    EXPECT_EQ(dataManager->LevelStarCount(), std::vector<int32_t>(20, 0));
    EXPECT_TRUE(dataManager->FinishLevels().empty());
    EXPECT_EQ(writes, 0);
    EXPECT_FALSE(folder->Has("Data_save.json"));
    EXPECT_TRUE(log.messages(LogLevel::Error).empty());
}

TEST_F(PlayerData, SaveFileTextOfASampleRecord) {
    LoadNewPlayer();
    dataManager->data = SampleRecord();
    ASSERT_TRUE(dataManager->SaveData());
    EXPECT_EQ(SaveText(), kSampleText);
    EXPECT_EQ(DataManager::SavePath(), folder->PathOf("Data_save.json"));

    // Read back by the next launch.
    auto* next = GameObject::Create("Next")->AddComponent<DataManager>();
    // Comparing the whole text again shows that no field is lost in either direction.
    next->LoadData();
    EXPECT_EQ(JsonUtility::ToJson(next->data), kSampleText);
}

// A setter called before LoadData must not reach the disk, or a nearly empty record would replace
// the player's real save.
TEST_F(PlayerData, NothingIsSavedBeforeTheRecordIsLoaded) {
    EXPECT_FALSE(dataManager->SaveData());
    dataManager->SetJemCount(3);
    EXPECT_EQ(writes, 0);
    EXPECT_FALSE(folder->Has("Data_save.json"));
}

// The old copy holds three fields only. It moves into the save file and its key is removed, while
// the unrelated key must survive.
TEST_F(PlayerData, MigratesOnceFromThePreferenceKey) {
    PlayerPrefs::SetString("Data", "{\"JemCount\":42,\"StarCount\":5,\"FinishLevels\":[1,2]}");
    PlayerPrefs::SetInt("Other", 1);
    ASSERT_TRUE(PlayerPrefs::Save());

    dataManager->LoadData();
    EXPECT_EQ(dataManager->JemCount(), 42);
    EXPECT_EQ(dataManager->StarCount(), 5);
    EXPECT_EQ(dataManager->FinishLevels(), (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(dataManager->Sound());  // keys the old copy lacks keep the defaults
    EXPECT_FALSE(PlayerPrefs::HasKey("Data"));
    EXPECT_EQ(PlayerPrefs::GetInt("Other"), 1);
    // The key is gone from the preference file too, and the save file holds the record.
    std::string prefs = File::ReadAllText(PlayerPrefs::filePath()).value_or("");
    EXPECT_EQ(prefs.find("\"Data\""), std::string::npos) << prefs;
    EXPECT_NE(SaveText().find("\"JemCount\":42"), std::string::npos);

    // Changes the value after the migration, so the second loader has to give 43 from the save
    // file and not the migrated 42.
    dataManager->SetJemCount(43);
    EXPECT_NE(SaveText().find("\"JemCount\":43"), std::string::npos);

    auto* next = GameObject::Create("Next")->AddComponent<DataManager>();
    next->LoadData();
    EXPECT_EQ(next->JemCount(), 43);
}

// The key is removed even though its text cannot be parsed, so the text is first kept in a file of
// its own and nothing is lost.
TEST_F(PlayerData, UnreadablePreferenceCopyGivesDefaultsAndIsKept) {
    PlayerPrefs::SetString("Data", "{\"JemCount\":");
    LogCapture log;
    dataManager->LoadData();
    EXPECT_EQ(dataManager->JemCount(), 0);
    EXPECT_EQ(dataManager->CurrentLevelId(), -1);
    EXPECT_FALSE(PlayerPrefs::HasKey("Data"));
    EXPECT_EQ(folder->Read("Data_prefs.json.corrupt").value_or(""), "{\"JemCount\":");
    ASSERT_EQ(log.messages(LogLevel::Error).size(), 1u);
    // A result of 0 from rfind with start 0 means the message begins with this text. The parser's
    // own wording after it is left open.
    EXPECT_EQ(log.messages(LogLevel::Error)[0].rfind(
                  "Player data under the preference key \"Data\" is unreadable (parse error", 0),
              0u)
        << log.messages(LogLevel::Error)[0];
}

// The samples cover cut-off JSON, a wrongly typed field and valid JSON that is no record. One bad
// field discards the whole record, not just that field.
TEST_F(PlayerData, CorruptSaveIsKeptAsideAndTheDefaultsLoad) {
    const char* const texts[] = {"", "{\"JemCount\":", "{\"JemCount\":\"many\"}", "[1,2]", "null"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // Replaces the scratch folder, so files from the previous sample cannot satisfy the checks
        // on this one.
        folder.emplace();
        ASSERT_TRUE(folder->Write("Data_save.json", text));
        auto* loader = GameObject::Create("Loader")->AddComponent<DataManager>();
        LogCapture log;
        loader->LoadData();
        EXPECT_EQ(JsonUtility::ToJson(loader->data), JsonUtility::ToJson(Data{}));
        // The set-aside copy must be the only file: loading the defaults does not write a new save
        // by itself.
        EXPECT_EQ(folder->Names(), (std::vector<std::string>{"Data_save.json.corrupt"}));
        EXPECT_EQ(folder->Read("Data_save.json.corrupt").value_or("<none>"), text);
        auto errors = log.messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        const std::string path = folder->PathOf("Data_save.json");
        EXPECT_EQ(errors[0].rfind("Player data " + path + " is unreadable (", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find("); kept it as " + path + ".corrupt and started from the defaults"),
                  std::string::npos)
            << errors[0];
        // The next change writes a good file again.
        loader->SetStarCount(2);
        EXPECT_NE(SaveText().find("\"StarCount\":2"), std::string::npos);
    }
}

// Changes made through the list references bypass the setters and so are not written at once.
// Pause, resume and quit each save, which gives the 3 writes counted at the end.
TEST_F(PlayerData, PauseResumeAndQuitSaveInPlaceListChanges) {
    LoadNewPlayer();
    dataManager->FinishLevels().push_back(2);
    dataManager->LevelStarCount()[2] = 3;
    EXPECT_EQ(writes, 0);
    Engine::SendApplicationPause(true);
    EXPECT_NE(SaveText().find("\"FinishLevels\":[2]"), std::string::npos);
    EXPECT_NE(SaveText().find("\"LevelStarCount\":[0,0,3,"), std::string::npos);
    Engine::SendApplicationPause(false);
    dataManager->FinishLevels().push_back(3);
    Engine::SendApplicationQuit();
    EXPECT_NE(SaveText().find("\"FinishLevels\":[2,3]"), std::string::npos);
    EXPECT_EQ(writes, 3);
}

// The highest usable level is 30, so entries 0 to 30 make 31. The levels 2000000000 and -4 are
// ignored instead of deciding the size.
TEST_F(PlayerData, LevelStarCountGrowsForTheLevelTable) {
    std::vector<LevelData> levels{Level(1), Level(2), Level(30), Level(2000000000), Level(-4)};
    WriteLevelTable(levels);
    LoadNewPlayer();
    EXPECT_EQ(dataManager->LevelStarCount().size(), 31u);

    // An old save with fewer entries keeps its stars and grows too.
    folder->Write("Data_save.json", "{\"StarCount\":1,\"LevelStarCount\":[0,2,1]}");
    auto* next = GameObject::Create("Next")->AddComponent<DataManager>();
    next->LoadData();
    std::vector<int32_t> expected(31, 0);
    expected[1] = 2;
    expected[2] = 1;
    EXPECT_EQ(next->LevelStarCount(), expected);
}

// Level 24 needs entries 0 to 24, so 5 entries grow to 25. A level above the limit, a negative one
// and one that already has an entry leave the size alone.
TEST_F(PlayerData, SelectingALevelGrowsItsStarEntry) {
    Data grown;
    grown.LevelStarCount.resize(5);
    DataManager::GrowLevelStars(grown, {24});
    EXPECT_EQ(grown.LevelStarCount.size(), 25u);
    DataManager::GrowLevelStars(grown, {DataManager::kMaxStarLevel + 1, -1, 3});
    EXPECT_EQ(grown.LevelStarCount.size(), 25u);

    std::vector<LevelData> levels{Level(1), Level(24)};
    WriteLevelTable(levels);
    LoadNewPlayer();
    dataManager->LevelStarCount().resize(20);  // as an old save would have it
    dataManager->SetCurrentLevelId(24);
    EXPECT_EQ(dataManager->LevelStarCount().size(), 25u);
}
