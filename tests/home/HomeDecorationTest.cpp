/*
 * Checks how the home turns a save and a zone table into lock markers, buttons, progress and
 * camera framing. A test builds its zones and spots, writes a save if it needs one, and then calls
 * Start, whose first frame loads both. After that it calls the home directly and compares the
 * events recorded by the fixture, the records in the saver and the camera's place. Save record i
 * belongs to the i-th spot created, so the order of Spot calls fixes the meaning of the status
 * lists.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "HomeFixture.h"
#include "platform/serial/JsonUtility.h"
#include "support/MathAsserts.h"

using namespace th;

namespace {

class HomeDecorationTest : public test::HomeFixture {
protected:
    // Three zones of two, three and two spots.
    void ThreeZones() {
        Transform* z1 = Zone(1);
        Transform* z2 = Zone(2);
        Transform* z3 = Zone(3);
        // A braced list is evaluated left to right, so spots are created in index order: 0 and 1
        // in zone 1, 2 to 4 in zone 2, 5 and 6 in zone 3. The second argument is the price in
        // stars.
        spots = {Spot(z1, 1), Spot(z1, 2), Spot(z2, 1), Spot(z2, 1), Spot(z2, 2), Spot(z3, 3), Spot(z3, 1)};
    }
    // Has to run before Start, because the save is read in the home's first frame.
    void WriteSave(const HomeSaver& save) {
        ASSERT_TRUE(folder->Write("HomeSave_save.json", JsonUtility::ToJson(save)));
    }
    // A save in zone `zone` with the given statuses for spots 0, 1, ...
    static HomeSaver SaveWith(int32_t zone, const std::vector<EUpdStatus>& statuses) {
        HomeSaver save;
        save.HomeZone = zone;
        for (size_t i = 0; i < statuses.size(); ++i) {
            HomeUpgradeSaver record(static_cast<int32_t>(i));
            record.status = statuses[i];
            // A furnished spot also needs a chosen and bought variant; variant 1 is one of the
            // free ones. Other statuses keep the record's defaults.
            if (statuses[i] == EUpdStatus::seted) {
                record.CurrentFunitureId = 1;
                record.hasBuy.push_back(1);
            }
            save.HomeUpgradeSavers.push_back(record);
        }
        return save;
    }
    std::vector<bool> Buttons() const {
        std::vector<bool> shown;
        for (HomeUpgrade* spot : spots)
            shown.push_back(ButtonShown(spot));
        return shown;
    }
    // The camera's view axis passes through the point.
    void ExpectOnViewAxis(Vector3 point) const {
        Transform* cam = mainCamera->transform();
        Vector3 d = point - cam->position();
        // Removes the part of d that runs along the view direction; what is left is the distance
        // from the axis. With the camera at the origin looking along z, the point (3, 0, 5) leaves
        // (3, 0, 0), while (0, 0, 5) leaves nothing.
        Vector3 across = d - cam->forward() * Vector3::Dot(d, cam->forward());
        EXPECT_LT(across.magnitude(), 1e-3f) << "off the axis by " << across.magnitude();
    }
    Vector3 LockOf(int32_t zone) const {
        return zoneRoot->transform()->Find("Z" + std::to_string(zone) + "/ImgLock")->position();
    }

    std::vector<HomeUpgrade*> spots;
    using S = EUpdStatus;
};

TEST_F(HomeDecorationTest, FirstLaunchStartsLockedInZoneOneWithOnlyTheFirstButton) {
    ThreeZones();
    Start();
    EXPECT_TRUE(logs.Contains("没有找到保存的数据，初始化新数据"));
    EXPECT_EQ(saver->Saver.HomeZone, 1);
    ASSERT_EQ(saver->Saver.HomeUpgradeSavers.size(), spots.size());
    for (size_t i = 0; i < spots.size(); ++i) {
        // The spot points at the record inside the saver's vector, not at a copy, so a status
        // changed through either one is seen by both.
        EXPECT_EQ(spots[i]->Saver, &saver->Saver.HomeUpgradeSavers[i]);
        EXPECT_EQ(spots[i]->status(), S::locked);
        EXPECT_EQ(spots[i]->txtUpdBtn->text, std::to_string(spots[i]->StarChargeCount));
    }
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, false, false, false, false, false, false}));
    EXPECT_FALSE(Locked(1));
    EXPECT_TRUE(Locked(2));
    EXPECT_TRUE(Locked(3));
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_EQ(refreshes[0].Zone, 1);
    EXPECT_EQ(refreshes[0].ZoneProgress, 0.0f);
}

TEST_F(HomeDecorationTest, BeforeAnyFinishedLevelTheOverviewCameraStandsInForTheZoneFraming) {
    ThreeZones();
    WriteSave(SaveWith(2, {S::seted, S::seted}));
    Start();
    test::ExpectNear(mainCamera->transform()->position(), zoneCamera->transform()->position(), 1e-6f);
    // The overview camera has size 9 and the main camera starts at 5, so this shows that the size
    // was taken over as well.
    EXPECT_EQ(mainCamera->orthographicSize, 9.0f);
    // Also on a zone change.
    home->ToZone(3, true);
    // The camera tween lasts 60 frames, so 70 are enough to show that it has settled.
    Frames(70);
    test::ExpectNear(mainCamera->transform()->position(), zoneCamera->transform()->position(), 1e-6f);

    // With a level finished the camera frames the zone's lock marker, keeping rotation and size.
    FinishLevel(1);
    Quaternion rotation = mainCamera->transform()->rotation();
    // Distance from the camera to the marker along the view direction. Framing may slide the
    // camera sideways but has to keep this depth, so it is measured before the move.
    float depth =
        Vector3::Dot(LockOf(3) - mainCamera->transform()->position(), mainCamera->transform()->forward());
    home->ToZone(3, false);
    ExpectOnViewAxis(LockOf(3));
    EXPECT_NEAR(
        Vector3::Dot(LockOf(3) - mainCamera->transform()->position(), mainCamera->transform()->forward()),
        depth, 1e-3f);
    EXPECT_EQ(mainCamera->transform()->rotation(), rotation);
    EXPECT_EQ(mainCamera->orthographicSize, 9.0f);
    // Zones the table does not know, or without a lock marker, leave the camera alone.
    Vector3 before = mainCamera->transform()->position();
    // The table holds zones 1 to 3, so 7 has no row.
    home->MoveCamToZone(7, false);
    // Destroyed at once rather than at a later frame, so the next call already finds zone 1
    // without its marker.
    Object::DestroyImmediate(zoneRoot->transform()->Find("Z1/ImgLock")->gameObject());
    home->MoveCamToZone(1, false);
    EXPECT_EQ(mainCamera->transform()->position(), before);
}

TEST_F(HomeDecorationTest, ZoneProgressWeighsSpotsByTheirStars) {
    struct Case {
        std::vector<int32_t> prices;
        std::vector<EUpdStatus> statuses;
        float progress;
    };
    // Progress is the stars of the seted spots over the stars of the whole zone. In the first case
    // that is 2 / (1 + 1 + 2) = 0.5. In the second, unlocked and unlocking spots count for
    // nothing, which leaves 1 / 4 = 0.25.
    const Case cases[] = {
        {{1, 1, 2}, {S::locked, S::locked, S::seted}, 0.5f},
        {{1, 1, 2}, {S::seted, S::unlocked, S::unlocking}, 0.25f},
        {{1, 1, 2}, {S::locked, S::locked, S::locked}, 0.0f},
        {{3, 1}, {S::seted, S::seted}, 1.0f},
        {{1, 2}, {S::seted, S::unlocked}, 1.0f / 3.0f},
    };
    for (const Case& c : cases) {
        // One test covers several homes, so the world is rebuilt by hand. SetUp does not reset the
        // home members: a null zoneRoot makes Zone build a new home, and without clearing the
        // table its rows would pile up from case to case.
        TearDown();
        SetUp();
        zoneRoot = nullptr;
        table.clear();
        Transform* z = Zone(1);
        Zone(2);
        for (int32_t price : c.prices)
            Spot(z, price);
        WriteSave(SaveWith(1, c.statuses));
        refreshes.clear();
        Start();
        EXPECT_FLOAT_EQ(home->GetCurUpdPro(), c.progress) << "statuses of " << c.prices.size() << " spots";
        // The save carries the same number that the getter works out.
        EXPECT_FLOAT_EQ(saver->Saver.ZoneProgress, c.progress);
    }
}

TEST_F(HomeDecorationTest, TheButtonGoesToTheFirstSpotThatIsNotFurnished) {
    ThreeZones();
    // Zone 2 owns indices 2 to 4, and index 3 is the first of them not yet seted. Index 6 is
    // unlocked but lies in zone 3, so its button stays hidden until show-all.
    WriteSave(SaveWith(2, {S::seted, S::seted, S::seted, S::unlocked, S::locked, S::locked, S::unlocked}));
    Start();
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, false, false, true, false, false, false}));
    // Show-all adds every unlocked spot of every zone; a second switch restores the buttons.
    home->SwitchFurnitureBtnVis();
    // Seted spots count as unlocked here, so 0, 1 and 2 appear too; the locked spots 4 and 5 stay
    // hidden.
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, true, true, true, false, false, true}));
    home->SwitchFurnitureBtnVis();
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, false, false, true, false, false, false}));
}

TEST_F(HomeDecorationTest, AFinishedZoneMovesOnAtTheNextRefreshWithItsCameraTween) {
    ThreeZones();
    FinishLevel(1);
    // Five records for seven spots: the two spots of zone 3 get locked records at start.
    WriteSave(SaveWith(2, {S::seted, S::seted, S::seted, S::seted, S::unlocked}));
    Start();
    refreshes.clear();
    // The last spot of zone 2 gets its furniture: the event carries the full bar, the zone stays.
    saver->Saver.HomeUpgradeSavers[4].status = S::seted;
    home->SetNewFuniture(spots[4]->UpgradeButton->gameObject());
    ASSERT_EQ(newSets.size(), 1u);
    EXPECT_EQ(newSets[0].Progress, 1.0f);
    EXPECT_EQ(newSets[0].go.get(), spots[4]->UpgradeButton->gameObject());
    EXPECT_EQ(saver->Saver.HomeZone, 2);
    EXPECT_TRUE(refreshes.empty());

    Vector3 from = mainCamera->transform()->position();
    home->RefreshCurZone();
    EXPECT_EQ(saver->Saver.HomeZone, 3);
    EXPECT_FALSE(Locked(3));
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, false, false, false, false, true, false}));
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_EQ(refreshes[0].Zone, 3);
    EXPECT_EQ(refreshes[0].ZoneProgress, 0.0f);
    // The camera tweens for one second.
    EXPECT_EQ(mainCamera->transform()->position(), from);
    // One second is 60 frames. After 59 the camera is well on its way, and the 60th still moves
    // it, onto the marker's axis.
    Frames(59);
    EXPECT_GT((mainCamera->transform()->position() - from).magnitude(), 1.0f);
    Vector3 almost = mainCamera->transform()->position();
    Frames(1);
    EXPECT_NE(mainCamera->transform()->position(), almost);
    ExpectOnViewAxis(LockOf(3));
}

TEST_F(HomeDecorationTest, TheLastZoneStaysAtFullProgress) {
    ThreeZones();
    WriteSave(SaveWith(3, {S::seted, S::seted, S::seted, S::seted, S::seted, S::seted, S::seted}));
    Start();
    home->RefreshCurZone();
    EXPECT_EQ(saver->Saver.HomeZone, 3);
    // The first refresh comes from Start and the second from RefreshCurZone. No zone 4 exists, so
    // the home stays in zone 3 with a full bar instead of starting again at zero.
    ASSERT_EQ(refreshes.size(), 2u);
    EXPECT_EQ(refreshes[1].Zone, 3);
    EXPECT_EQ(refreshes[1].ZoneProgress, 1.0f);
    EXPECT_FALSE(Locked(1));
    EXPECT_FALSE(Locked(3));
}

TEST_F(HomeDecorationTest, AZoneUnknownToTheMapSendsNothing) {
    ThreeZones();
    WriteSave(SaveWith(9, {}));
    Start();
    // Zone 9 has no row in the table. The getter answers -1, which no real progress can be, and
    // neither the start nor new furniture sends an event.
    EXPECT_EQ(home->GetCurUpdPro(), -1.0f);
    home->SetNewFuniture(nullptr);
    EXPECT_TRUE(refreshes.empty());
    EXPECT_TRUE(newSets.empty());
}

}  // namespace
