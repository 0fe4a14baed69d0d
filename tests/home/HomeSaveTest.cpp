/*
 * Follows the home's save file through loading, pairing with the spots and writing back. Tests put
 * a file into the data folder before Start, whose frame loads it, and then look at the spots and
 * the saver's records. Leave destroys the home, which is the moment the file is written. The cases
 * cover a missing file, too few or too many records, unreadable text and a home closed before its
 * first frame.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "HomeFixture.h"
#include "platform/serial/JsonUtility.h"

using namespace th;

namespace {

class HomeSaveTest : public test::HomeFixture {
protected:
    // Record 0 belongs to first and record 1 to second. Zone 2 starts without spots.
    void TwoSpots() {
        Transform* z1 = Zone(1);
        Zone(2);
        first = Spot(z1, 1);
        second = Spot(z1, 2);
    }
    static constexpr const char* kFile = "HomeSave_save.json";
    void WriteSave(const HomeSaver& save) { ASSERT_TRUE(folder->Write(kFile, JsonUtility::ToJson(save))); }
    // Ids follow the index, as the saver numbers its own records; the tests change just the fields
    // they are about.
    static HomeSaver Records(size_t n) {
        HomeSaver save;
        for (size_t i = 0; i < n; ++i)
            save.HomeUpgradeSavers.emplace_back(static_cast<int32_t>(i));
        return save;
    }

    HomeUpgrade* first = nullptr;
    HomeUpgrade* second = nullptr;
};

TEST_F(HomeSaveTest, LeavingTheHomeWritesEveryRecord) {
    TwoSpots();
    Start();
    EXPECT_FALSE(folder->Has(kFile));  // nothing is written while the home is open
    Leave();
    EXPECT_EQ(folder->Read(kFile).value_or("<none>"),
              R"({"HomeUpgradeSavers":[{"Id":0,"CurrentFunitureId":-1,"hasBuy":[-1],"status":0},)"
              R"({"Id":1,"CurrentFunitureId":-1,"hasBuy":[-1],"status":0}],)"
              R"("HomeLevel":0,"HomeZone":1,"ZoneProgress":0.0})");
    EXPECT_TRUE(logs.Contains("数据已保存到 " + folder->PathOf(kFile)));
    EXPECT_TRUE(logs.Contains("home manager destroyed"));
}

TEST_F(HomeSaveTest, ASavedSpotComesBackAsItWasLeft) {
    TwoSpots();
    HomeSaver save = Records(2);
    save.HomeUpgradeSavers[0].status = EUpdStatus::seted;
    // The id is the variant's index, so 2 means the third child is shown and the standard piece
    // hidden.
    save.HomeUpgradeSavers[0].CurrentFunitureId = 2;
    save.HomeUpgradeSavers[0].hasBuy = {-1, 2};
    // An unlock whose flight was cut off by leaving the home completes now.
    save.HomeUpgradeSavers[1].status = EUpdStatus::unlocking;
    WriteSave(save);
    Start();
    EXPECT_TRUE(logs.Contains("数据已从 " + folder->PathOf(kFile) + " 加载"));
    EXPECT_EQ((std::vector<bool>{Shown(first, 0), Shown(first, 1), Shown(first, 2)}),
              (std::vector<bool>{false, false, true}));
    EXPECT_EQ((std::vector<bool>{Shown(second, 0), Shown(second, 1), Shown(second, 2)}),
              (std::vector<bool>{true, false, false}));
    EXPECT_EQ(second->status(), EUpdStatus::unlocked);
    // An unlocked spot trades its star price for the tick image. Its button shows because the spot
    // before it is already furnished.
    EXPECT_EQ(second->imgUpdBtn->sprite, finished);
    EXPECT_EQ(second->txtUpdBtn->text, "");
    EXPECT_TRUE(ButtonShown(second));
}

TEST_F(HomeSaveTest, ASaveWithFewerRecordsThanSpotsGetsLockedOnesForTheNewSpots) {
    TwoSpots();
    HomeUpgrade* third = Spot(zoneRoot->transform()->Find("Z2"), 1);
    // One record for three spots: the home has to add two.
    HomeSaver save = Records(1);
    save.HomeUpgradeSavers[0].status = EUpdStatus::seted;
    WriteSave(save);
    Start();
    ASSERT_EQ(saver->Saver.HomeUpgradeSavers.size(), 3u);
    EXPECT_EQ(first->status(), EUpdStatus::seted);
    for (HomeUpgrade* spot : {second, third}) {
        // New records continue the numbering by index, so second gets 1 and third gets 2.
        EXPECT_EQ(spot->Saver->Id, spot == second ? 1 : 2);
        EXPECT_EQ(spot->status(), EUpdStatus::locked);
        EXPECT_EQ(spot->Saver->hasBuy, std::vector<int32_t>{-1});
    }
    // Two records were added, but they are reported in a single warning.
    EXPECT_EQ(logs.messages(LogLevel::Warning).size(), 1u);
}

TEST_F(HomeSaveTest, RecordsBeyondTheSpotsAreLeftUnusedAndKept) {
    TwoSpots();
    HomeSaver save = Records(4);
    // The last surplus record gets a status other than the default, so the check after the round
    // trip would notice if it were dropped and made anew.
    save.HomeUpgradeSavers[3].status = EUpdStatus::seted;
    WriteSave(save);
    Start();
    EXPECT_EQ(second->Saver, &saver->Saver.HomeUpgradeSavers[1]);
    EXPECT_TRUE(logs.messages(LogLevel::Warning).empty());
    Leave();
    JsonResult<HomeSaver> written = JsonUtility::FromJson<HomeSaver>(*folder->Read(kFile));
    ASSERT_TRUE(written);
    ASSERT_EQ(written->HomeUpgradeSavers.size(), 4u);
    EXPECT_EQ(written->HomeUpgradeSavers[3].status, EUpdStatus::seted);
}

TEST_F(HomeSaveTest, AnUnreadableSaveIsKeptAsideAndTheHomeStartsFresh) {
    TwoSpots();
    // The text breaks off inside a word, so parsing fails although the zone number before it is
    // readable.
    ASSERT_TRUE(folder->Write(kFile, "{\"HomeZone\": 2, \"HomeUpgradeSavers\": [tru"));
    Start();
    EXPECT_EQ(folder->Read(std::string(kFile) + ".corrupt").value_or(""),
              "{\"HomeZone\": 2, \"HomeUpgradeSavers\": [tru");
    EXPECT_FALSE(folder->Has(kFile));
    std::vector<std::string> errors = logs.messages(LogLevel::Error);
    // rfind at position 0 tests for a prefix. Other errors may be logged too, but the home reports
    // the bad save once.
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& e) { return e.rfind("Home save ", 0) == 0; }),
              1);
    // The 2 from the broken text is not used; nothing is taken from a save that cannot be read
    // whole.
    EXPECT_EQ(saver->Saver.HomeZone, 1);
    EXPECT_EQ(first->status(), EUpdStatus::locked);
    EXPECT_TRUE(ButtonShown(first));
}

TEST_F(HomeSaveTest, AHomeClosedBeforeItStartedLeavesTheSaveAlone) {
    TwoSpots();
    HomeSaver save = Records(2);
    save.HomeZone = 2;
    WriteSave(save);
    std::string before = *folder->Read(kFile);
    // Start was not called, so the save has not been loaded yet. Writing now would replace the
    // player's progress with an empty home.
    Leave();
    EXPECT_EQ(folder->Read(kFile).value_or(""), before);
}

}  // namespace
