/*
 * Covers how a config table chooses its source and answers lookups. A test puts a LevelConfig.json
 * override into a temporary data folder, or leaves it empty, then constructs LevelDataCfg, which
 * loads in its constructor, and checks records, log lines and the files left behind. The override
 * must therefore be written, and the log capture started, before the table is constructed. The
 * data path and TH_ASSETS_DIR are process-wide, so helpers that switch them have to switch them
 * back.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "config/LevelDataCfg.h"
#include "config/TempDataFolder.h"
#include "platform/log/LogCapture.h"
#include "support/EngineFixture.h"

using namespace th;

namespace {

class ConfigTable : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Constructing the folder also makes it the persistent data path, so each test starts
        // without an override.
        folder.emplace();
    }
    void TearDown() override {
        folder.reset();
        EngineFixture::TearDown();
    }

    // Sets just the fields the tests look at; the others keep their defaults, and the scene name
    // follows from the level, so level 7 gives "Level7".
    static LevelData Row(int32_t id, int32_t level, std::string title) {
        LevelData row;
        row.ID = id;
        row.Level = level;
        row.LevelScene = "Level" + std::to_string(level);
        row.Title = std::move(title);
        return row;
    }
    // A failed ASSERT here leaves only this helper; the calling test goes on and would then load
    // the built-in table.
    void WriteLevels(const std::vector<LevelData>& rows) {
        ASSERT_TRUE(folder->Write("LevelConfig.json", LevelDataCfg::ToText(rows)));
    }
    // The built-in level table, read while no override exists.
    std::string BuiltInText() {
        std::string text;
        {
            // Switches the data path to an empty folder, which hides an override the test may
            // already have written.
            test::TempDataFolder empty;
            text = LevelDataCfg::ToText(LevelDataCfg("LevelConfig").cfgData);
        }
        // The temporary folder's destructor does not restore the path, so later reads and writes
        // would go to a removed directory without this.
        Storage::SetPersistentDataPath(folder->path());
        return text;
    }

    std::optional<test::TempDataFolder> folder;
};

}  // namespace

TEST_F(ConfigTable, OverrideWinsEvenWhenShorter) {
    std::string builtIn = BuiltInText();
    // Makes sure the one-record override below really is shorter than the built-in table.
    ASSERT_GT(LevelDataCfg("LevelConfig").cfgData.size(), 1u);

    WriteLevels({Row(40, 7, "Only room")});
    LevelDataCfg table("LevelConfig");
    ASSERT_EQ(table.cfgData.size(), 1u);
    EXPECT_EQ(table.cfgData[0].Title, "Only room");
    ASSERT_NE(table.getDataByLevel(7), nullptr);
    EXPECT_EQ(table.getDataByLevel(7)->ID, 40);
    EXPECT_EQ(table.getDataByLevel(1), nullptr);  // the built-in level 1 is not merged in
    EXPECT_EQ(table.GetDataByID(1), nullptr);
    EXPECT_EQ(table.name(), "LevelConfig");
}

TEST_F(ConfigTable, SaveDataWritesCompactTextAndReloadsInOrder) {
    LevelDataCfg table("LevelConfig");
    // ID 3 stands before ID 1 to show that saving does not sort, and the title mixes quotes, which
    // must be escaped, with a non-ASCII sign, which is written as it is.
    table.cfgData = {Row(3, 9, "Attic \"studio\" ☀"), Row(1, 2, "Nook")};
    table.cfgData[0].NodeOffset = "[0.5,-2]";
    table.cfgData[0].RWDCount = 28;
    ASSERT_TRUE(table.SaveData());

    // The whole text is compared, so field order, the absence of spaces and the writing of default
    // values are all pinned. A new or moved field in LevelData has to be reflected here.
    EXPECT_EQ(
        *folder->Read("LevelConfig.json"),
        "{\"cfgData\":[{\"ID\":3,\"Level\":9,\"LevelScene\":\"Level9\",\"OpenLevel\":0,\"OpenZone\":0,"
        "\"MapNode\":\"\",\"NodeOffset\":\"[0.5,-2]\",\"levelType\":0,\"RWDCount\":28,\"AdvRWDCount\":0,"
        "\"GuestName\":\"\",\"Title\":\"Attic \\\"studio\\\" ☀\",\"CommonText\":\"\"},"
        "{\"ID\":1,\"Level\":2,\"LevelScene\":\"Level2\",\"OpenLevel\":0,\"OpenZone\":0,\"MapNode\":\"\","
        "\"NodeOffset\":\"\",\"levelType\":0,\"RWDCount\":0,\"AdvRWDCount\":0,\"GuestName\":\"\","
        "\"Title\":\"Nook\",\"CommonText\":\"\"}]}");

    LevelDataCfg reloaded("LevelConfig");
    EXPECT_EQ(LevelDataCfg::ToText(reloaded.cfgData), LevelDataCfg::ToText(table.cfgData));
    ASSERT_NE(reloaded.getDataByLevel(9), nullptr);
    EXPECT_EQ(reloaded.getDataByLevel(9)->Title, "Attic \"studio\" ☀");
}

TEST_F(ConfigTable, BuiltInTableSurvivesARoundTripThroughTheOverride) {
    LevelDataCfg table("LevelConfig");
    ASSERT_TRUE(table.SaveData());
    LevelDataCfg reloaded("LevelConfig");
    // The reloaded table already holds its records, so the path switching inside BuiltInText()
    // cannot affect it.
    EXPECT_EQ(LevelDataCfg::ToText(reloaded.cfgData), BuiltInText());
}

TEST_F(ConfigTable, DuplicateIdsAnswerWithTheFirstRecord) {
    // ID 5 occurs twice, on levels 1 and 2: lookup by ID finds "first", while "second" stays
    // reachable through its level.
    WriteLevels({Row(5, 1, "first"), Row(5, 2, "second"), Row(6, 3, "third")});
    LevelDataCfg table("LevelConfig");
    ASSERT_NE(table.GetDataByID(5), nullptr);
    EXPECT_EQ(table.GetDataByID(5)->Title, "first");
    EXPECT_EQ(table.GetDataByID(6)->Title, "third");
    EXPECT_EQ(table.GetDataByID(7), nullptr);
    EXPECT_EQ(table.getDataByLevel(2)->Title, "second");  // both records stay in the table
    EXPECT_EQ(table.getDataByLevel(4), nullptr);
}

TEST_F(ConfigTable, DuplicateLevelKeepsTheFirstRecordAndLogs) {
    // Records 1 and 2 both claim level 3. All three rows stay in cfgData, but the level lookup
    // keeps record 1 and one error names the loser.
    WriteLevels({Row(1, 3, "a"), Row(2, 3, "b"), Row(3, 4, "c")});
    LogCapture log;
    LevelDataCfg table("LevelConfig");
    EXPECT_EQ(table.cfgData.size(), 3u);
    EXPECT_EQ(table.getDataByLevel(3)->ID, 1);
    EXPECT_EQ(table.getDataByLevel(4)->ID, 3);
    EXPECT_EQ(log.messages(LogLevel::Error),
              (std::vector<std::string>{"LevelConfig: level 3 of record ID 2 is already the level of record "
                                        "ID 1; the first record keeps it"}));
}

TEST_F(ConfigTable, MissingTableIsEmptyAndLogged) {
    LogCapture log;
    LevelDataCfg table("NoSuchTable");
    EXPECT_TRUE(table.cfgData.empty());
    EXPECT_EQ(table.GetDataByID(1), nullptr);
    EXPECT_EQ(table.getDataByLevel(1), nullptr);
    EXPECT_EQ(log.messages(LogLevel::Error),
              (std::vector<std::string>{"name配置读取错误Config/NoSuchTable: no such resource"}));
}

// Points the assets root at a temporary folder whose only table has text where the numeric ID
// belongs. With no further source to fall back on, the table must end up empty with a single
// error.
TEST_F(ConfigTable, UnparseableBuiltInTableIsEmptyAndLogged) {
    test::TempDataFolder assets;
    std::filesystem::create_directories(assets.path() + "/Resources/Config");
    ASSERT_TRUE(assets.Write("Resources/Config/Broken.json", "{\"cfgData\":[{\"ID\":\"one\"}]}"));
    const char* oldRoot = std::getenv("TH_ASSETS_DIR");
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    std::optional<std::string> saved = oldRoot ? std::optional<std::string>(oldRoot) : std::nullopt;
    setenv("TH_ASSETS_DIR", assets.path().c_str(), 1);
    folder.emplace();  // the data folder again (the assets helper switched it)

    LogCapture log;
    LevelDataCfg table("Broken");
    // Restored before the first check, so that a failing ASSERT cannot leave later tests with the
    // temporary assets root.
    if (saved) {
        setenv("TH_ASSETS_DIR", saved->c_str(), 1);
    } else {
        unsetenv("TH_ASSETS_DIR");
    }
    EXPECT_TRUE(table.cfgData.empty());
    ASSERT_EQ(log.messages(LogLevel::Error).size(), 1u);
    // rfind with position 0 tests for a prefix; the rest of the parser's message is left open.
    EXPECT_EQ(log.messages(LogLevel::Error)[0].rfind("name配置读取错误cfgData[0].ID: expected", 0), 0u)
        << log.messages(LogLevel::Error)[0];
}

// An override that exists but cannot be read is moved aside and the built-in table is used.
TEST_F(ConfigTable, UnreadableOverrideIsKeptAsideAndTheBuiltInTableLoads) {
    struct Case {
        const char* text;
        const char* reason;  // start of the reason in the log line
    };
    // In order: text cut off mid-object, a member of the wrong type, an empty file, and an array
    // where the root object belongs.
    const Case cases[] = {
        {"{\"cfgData\":[{\"ID\":1", "parse error"},
        {"{\"cfgData\":{\"ID\":1}}", "cfgData: expected array"},
        {"", "parse error"},
        {"[]", "(root): expected object"},
    };
    // Read once before the loop, while no override has been written.
    const std::string builtIn = BuiltInText();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new folder per case, so the copy gets the plain ".corrupt" name and the listing below
        // holds nothing from the case before.
        folder.emplace();
        ASSERT_TRUE(folder->Write("LevelConfig.json", c.text));
        LogCapture log;
        LevelDataCfg table("LevelConfig");
        EXPECT_EQ(LevelDataCfg::ToText(table.cfgData), builtIn);
        EXPECT_EQ(folder->Names(), (std::vector<std::string>{"LevelConfig.json.corrupt"}));
        EXPECT_EQ(*folder->Read("LevelConfig.json.corrupt"), c.text);
        auto errors = log.messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        const std::string path = folder->PathOf("LevelConfig.json");
        const std::string head = "Config override " + path + " is unreadable (" + c.reason;
        const std::string tail = "); kept it as " + path + ".corrupt and loaded the built-in table";
        // Only the start and the end of the line are compared, since the parser's own detail
        // stands between them.
        EXPECT_EQ(errors[0].rfind(head, 0), 0u) << errors[0];
        // The length test comes first because the unsigned subtraction after it would wrap round
        // for a message shorter than the tail.
        EXPECT_TRUE(errors[0].size() >= tail.size() &&
                    errors[0].compare(errors[0].size() - tail.size(), tail.size(), tail) == 0)
            << errors[0];
    }
}

TEST_F(ConfigTable, RepeatedBadOverridesNeverReplaceAnEarlierCopy) {
    // Each load moves the bad file aside, so the next round writes a new LevelConfig.json; the
    // copies are numbered from 2 on, and the third text ends up in ".corrupt.3".
    for (const char* text : {"one", "two", "three"}) {
        ASSERT_TRUE(folder->Write("LevelConfig.json", text));
        LevelDataCfg table("LevelConfig");
    }
    EXPECT_EQ(folder->Names(),
              (std::vector<std::string>{"LevelConfig.json.corrupt", "LevelConfig.json.corrupt.2",
                                        "LevelConfig.json.corrupt.3"}));
    EXPECT_EQ(*folder->Read("LevelConfig.json.corrupt.3"), "three");
}

// A valid object without cfgData counts as a readable override: it gives an empty table, logs no
// error, stays in place and does not bring back the built-in records.
TEST_F(ConfigTable, TableWithoutRecordsMemberIsEmpty) {
    ASSERT_TRUE(folder->Write("LevelConfig.json", "{\"other\":1}"));
    LogCapture log;
    LevelDataCfg table("LevelConfig");
    EXPECT_TRUE(table.cfgData.empty());
    EXPECT_TRUE(log.messages(LogLevel::Error).empty());
    EXPECT_TRUE(folder->Has("LevelConfig.json"));
}
