/*
 * Loads the level, home, guide and sub-guide tables through the same table classes the game's
 * config code provides and checks relations that parsing alone does not enforce. The fixture
 * points the data folder at an empty directory first, so the built-in records are read and not an
 * override. Its log capture spans the whole test, and each test ends by requiring that no error
 * was logged.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "config/BaseCfgData.h"
#include "config/GlobalFunc.h"
#include "config/LevelDataCfg.h"
#include "config/TempDataFolder.h"
#include "platform/log/LogCapture.h"
#include "support/EngineFixture.h"

// The tables shipped with the game load cleanly and hang together. The home and guide records are
// read here in their table shapes (their owners' classes live with the home and the tutorial).

using namespace th;

namespace {

struct HomeZoneRow : BaseConfig {
    int32_t Section = 0;
    std::string SectionNode;
    TH_DERIVED_FIELDS(BaseConfig, Section, SectionNode)
};
// SubGuide is itself text: a number list such as "[101,102]" whose entries are IDs in
// SubGuideConfig.
struct GuideRow : BaseConfig {
    std::string GuiName;
    int32_t PreGuide = 0;
    int32_t NextGuide = 0;
    std::string SubGuide;
    int32_t Finished = 0;
    TH_DERIVED_FIELDS(BaseConfig, GuiName, PreGuide, NextGuide, SubGuide, Finished)
};
// Trigger, Conditions, Action and Done each hold a JSON object as text, parsed a second time into
// Params.
struct SubGuideRow : BaseConfig {
    std::string Trigger;
    std::string Conditions;
    std::string Action;
    std::string Done;
    int32_t Finished = 0;
    TH_DERIVED_FIELDS(BaseConfig, Trigger, Conditions, Action, Done, Finished)
};
struct Params {
    std::string Type;
    std::string Param;
    TH_FIELDS(Type, Param)
};

// A table for row types that have no table class here; it passes itself to BaseCfgData as the
// second argument, as that base expects of its derived class.
template <class T>
struct Table : BaseCfgData<T, Table<T>> {
    explicit Table(std::string name) : BaseCfgData<T, Table<T>>(std::move(name)) {}
};

class BuiltInTables : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        folder.emplace();
    }
    std::optional<test::TempDataFolder> folder;
    LogCapture log;
};

}  // namespace

TEST_F(BuiltInTables, LevelTableHasADozenConsistentLevels) {
    LevelDataCfg table("LevelConfig");
    ASSERT_GE(table.cfgData.size(), 12u);
    std::set<int32_t> ids;
    for (const LevelData& level : table.cfgData) {
        SCOPED_TRACE(level.Level);
        // insert() reports false for an ID already seen, so this line fails on the second of two
        // equal IDs.
        EXPECT_TRUE(ids.insert(level.ID).second);
        // Compares addresses: if two records shared a level, the lookup would answer with the
        // first and the check would fail at the second.
        EXPECT_EQ(table.getDataByLevel(level.Level), &level);
        EXPECT_FALSE(level.LevelScene.empty());
        EXPECT_FALSE(level.MapNode.empty());
        EXPECT_GE(GlobalFunc::JArrayToType<float>(level.NodeOffset).size(), 2u);
        EXPECT_GT(level.RWDCount, 0);
        EXPECT_GT(level.AdvRWDCount, level.RWDCount);
        EXPECT_FALSE(level.Title.empty());
        EXPECT_FALSE(level.GuestName.empty());
        EXPECT_LT(level.OpenLevel, level.Level);  // an entrance depends on an earlier level
    }
    EXPECT_EQ(table.cfgData.front().Level, 1);
    EXPECT_TRUE(log.messages(LogLevel::Error).empty());
}

TEST_F(BuiltInTables, HomeZonesUseOneNumberForIdAndSection) {
    Table<HomeZoneRow> table("HomeConfig");
    ASSERT_GE(table.cfgData.size(), 3u);
    for (std::size_t i = 0; i < table.cfgData.size(); ++i) {
        const HomeZoneRow& zone = table.cfgData[i];
        // IDs follow the file order without gaps: index 0 holds ID 1, index 1 holds ID 2.
        EXPECT_EQ(zone.ID, static_cast<int32_t>(i) + 1);
        EXPECT_EQ(zone.Section, zone.ID);
        EXPECT_FALSE(zone.SectionNode.empty());
    }
    EXPECT_TRUE(log.messages(LogLevel::Error).empty());
}

TEST_F(BuiltInTables, GuidesListExistingSubStepsWithValidCodes) {
    Table<GuideRow> guides("GuideConfig");
    Table<SubGuideRow> steps("SubGuideConfig");
    ASSERT_GE(guides.cfgData.size(), 2u);
    for (const GuideRow& guide : guides.cfgData) {
        SCOPED_TRACE(guide.GuiName);
        EXPECT_NE(guide.ID, 0);
        EXPECT_EQ(guide.Finished, 0);
        std::vector<int> list = GlobalFunc::JArrayToType<int>(guide.SubGuide);
        // A malformed list also comes back empty, so this stops both a missing and an unreadable
        // list.
        ASSERT_FALSE(list.empty());
        for (int id : list)
            EXPECT_NE(steps.GetDataByID(id), nullptr) << id;
    }
    auto code = [](const std::string& text, const std::string& allowed) {
        JsonResult<Params> params = JsonUtility::FromJson<Params>(text);
        EXPECT_TRUE(params) << text;
        // The length check is needed because find() looks for substrings: "12" and the empty text
        // would both be found in "123456".
        return params && params->Type.size() == 1 && allowed.find(params->Type) != std::string::npos;
    };
    for (const SubGuideRow& step : steps.cfgData) {
        SCOPED_TRACE(step.ID);
        EXPECT_TRUE(code(step.Trigger, "123456"));
        EXPECT_TRUE(code(step.Action, "123456"));
        EXPECT_TRUE(code(step.Done, "1234"));
        // Conditions only has to parse; its Type is not held to a set of codes.
        EXPECT_TRUE(JsonUtility::FromJson<Params>(step.Conditions));
    }
    EXPECT_TRUE(log.messages(LogLevel::Error).empty());
}
