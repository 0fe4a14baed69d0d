#include <gtest/gtest.h>

#include <string>

#include "RoomBootFixture.h"
#include "autoplay/LevelAutoplayer.h"
#include "level/drag/BaseFunitureRayCast.h"
#include "level/furniture/ObjType.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/InputInjector.h"
#include "platform/sdk/ads/TestAdCreative.h"
#include "platform/sdk/ads/TestAdPresenter.h"

using namespace th;

namespace {

// The game booted into its first room and played there by the autoplayer's touches alone.
class RoomAutoplayTest : public test::RoomBootFixture {
protected:
    RoomAutoplayTest() : RoomBootFixture(1) {}
};

TEST_F(RoomAutoplayTest, TheFirstRoomIsPlayedToThreeStarsAndLeftThroughTheEnding) {
    Boot();
    const int pieces = static_cast<int>(CurrentLevelManager::Instance->Saver->Saver.FinishStepTotallCount);
    LevelAutoplayer player;
    RoomReport report = player.Play();
    EXPECT_TRUE(report.finished) << report.Details();
    EXPECT_EQ(report.scene, "Level1");
    EXPECT_EQ(report.stars, 3) << report.Details();
    EXPECT_TRUE(report.unplaced.empty()) << report.Details();
    EXPECT_GE(report.moves, 5);  // one drag at least for each piece of the box
    EXPECT_GT(pieces, 0);
    // Really played: the player data keeps the stars, and the game went on from the room.
    EXPECT_EQ(Player().LevelStarCount()[1], 3);
    EXPECT_EQ(CurrentLevelManager::Instance.get(), nullptr);
}

// The drag ray passes beside the finger by an offset that follows the screen's height: on every
// phone some finger position on the screen drops the pillow on the bed, at the far left of the room.
TEST_F(RoomAutoplayTest, ThePillowReachesTheBedOnScreensOfEverySize) {
    struct Case {
        int width, height;
    };
    for (Case c : {Case{540, 960}, Case{720, 1280}, Case{1080, 1920}, Case{1440, 2560}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Boot(c.width, c.height);
        CurrentLevelSaver* saver = CurrentLevelManager::Instance->Saver.get();
        Ptr<BaseFunitureRayCast> pillow;
        for (const Ptr<BaseFunitureRayCast>& piece : saver->DragFuniture)
            if (piece && piece->gameObject()->name() == "Pillow") pillow = piece;
        ASSERT_TRUE(pillow);
        const Vector3 offset = CurrentLevelManager::Instance->DragRayOffset(pillow.get());
        EXPECT_FLOAT_EQ(offset.x, 300.0f * static_cast<float>(c.height) / 1920.0f);
        std::string pillowOn = "nothing";
        LevelAutoplayer player;
        RoomReport report = player.Play([&] {
            const ObjType* on = pillow ? pillow->CurrentPutObj() : nullptr;
            if (on) pillowOn = on->gameObject()->name();
        });
        EXPECT_TRUE(report.finished) << report.Details();
        EXPECT_EQ(report.stars, 3) << report.Details();
        EXPECT_TRUE(report.unplaced.empty()) << report.Details();
        EXPECT_EQ(pillowOn, "BedTop");
        InputInjector::Reset();
        Restart(true);
    }
}

// A full-screen advertisement over the room takes every tap until it is closed: the autoplayer waits
// for its close button, taps it, and plays on (a tap on the ad itself would be a click).
TEST_F(RoomAutoplayTest, AnAdvertisementOverTheRoomIsClosedByItsButtonAndTheRoomPlayedOn) {
    Boot();
    int clicks = 0, closes = 0;
    TestAdCreative ad;
    ad.format = AdFormat::Interstitial;
    ad.closeSeconds = 2.0f;
    ad.onClicked = [&clicks] { ++clicks; };
    ad.onClosed = [&closes] { ++closes; };
    ASSERT_NE(TestAdPresenter::Present(ad), nullptr);
    LevelAutoplayer player;
    RoomReport report = player.Play();
    EXPECT_TRUE(report.finished) << report.Details();
    EXPECT_EQ(report.stars, 3) << report.Details();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(TestAdPresenter::current(), nullptr);
}

TEST_F(RoomAutoplayTest, APieceThatCanEarnItsStarNowhereIsReportedWithItsReason) {
    Boot();
    CurrentLevelSaver* saver = CurrentLevelManager::Instance->Saver.get();
    // The bed top switched off: the pillow has nowhere to earn its star.
    ObjType* bed = nullptr;
    for (const Ptr<ObjType>& surface : saver->LevelObjTypes)
        if (surface && surface->gameObject()->name() == "BedTop") bed = surface.get();
    ASSERT_NE(bed, nullptr);
    bed->SetColloderState(false);
    LevelAutoplayer player;
    RoomReport report = player.Play();
    EXPECT_LT(report.stars, 3) << report.Details();
    ASSERT_EQ(report.unplaced.size(), 1u) << report.Details();
    EXPECT_EQ(report.unplaced[0].rfind("Pillow: ", 0), 0u) << report.unplaced[0];
    EXPECT_NE(report.Summary().find("not placed: Pillow"), std::string::npos) << report.Summary();
}

}  // namespace
