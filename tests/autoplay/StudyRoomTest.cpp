#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "RoomBootFixture.h"
#include "autoplay/DrawerPlay.h"
#include "autoplay/LevelAutoplayer.h"
#include "level/drag/BookRaycast.h"
#include "level/drag/DrawersRaycast.h"
#include "level/furniture/ObjType.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

using namespace th;

namespace {

using State = BookRaycast::BookState;

// The study booted from the start scene and played by touches alone, through the autoplayer: its
// desk drawers are opened for the pieces that belong inside, its books stood up between the bookends,
// and the atlas laid down to carry the reading glasses, which wait in a drawer until the atlas comes;
// the cabinet's door swings open for the box file.
class StudyRoomTest : public test::RoomBootFixture {
protected:
    StudyRoomTest() : RoomBootFixture(5) {}

    // A frame of the game, watching each piece put into a drawer.
    void Step() {
        Engine::Step();
        CurrentLevelManager* level = CurrentLevelManager::Instance.get();
        if (!level || !level->Saver) return;
        for (const Ptr<BaseFunitureRayCast>& piece : level->Saver->DragFuniture) {
            if (!piece || dynamic_cast<DrawersRaycast*>(piece.get())) continue;
            const ObjType* on = piece->CurrentPutObj();
            const std::string name = piece->gameObject()->name();
            if (!on || piece->Message.FunitureState != FunitureState::Active || puts[name] == on) continue;
            if (const ObjType* was = puts[name]) {
                if (const DrawersRaycast* drawer = DrawerPlay::Holding(*was, *level->Saver))
                    outOfDrawer[name] = drawer->DrawerState && !drawer->isWorking;
            }
            puts[name] = on;
            if (const DrawersRaycast* drawer = DrawerPlay::Holding(*on, *level->Saver))
                intoDrawer[name] = drawer->DrawerState && !drawer->isWorking;
        }
    }
    // What stands where as the player leaves the room.
    void Look() {
        const CurrentLevelSaver& saver = *CurrentLevelManager::Instance->Saver;
        for (const Ptr<BaseFunitureRayCast>& piece : saver.DragFuniture) {
            const std::string name = piece->gameObject()->name();
            if (const auto* drawer = dynamic_cast<const DrawersRaycast*>(piece.get())) {
                drawerOpen[name] = drawer->DrawerState;
                continue;
            }
            const ObjType* on = piece->CurrentPutObj();
            where[name] = on ? on->gameObject()->name() : "nowhere";
            if (const auto* book = dynamic_cast<const BookRaycast*>(piece.get()))
                pose[name] = book->Initstate();
        }
    }

    // Plays the room on a screen of that size and checks how it went.
    void PlayTheStudy(int width, int height);

    std::map<std::string, const ObjType*> puts;
    std::map<std::string, bool> intoDrawer;   // piece: its drawer stood open when it was put in
    std::map<std::string, bool> outOfDrawer;  // piece: its drawer stood open when it was taken out
    std::map<std::string, bool> drawerOpen;
    std::map<std::string, std::string> where;
    std::map<std::string, State> pose;
};

void StudyRoomTest::PlayTheStudy(int width, int height) {
    Boot(width, height);
    LevelAutoplayer player([this] { Step(); });
    RoomReport report = player.Play([this] { Look(); });
    EXPECT_TRUE(report.finished) << report.Details();
    EXPECT_EQ(report.stars, 3) << report.Details();
    EXPECT_TRUE(report.unplaced.empty()) << report.Details();

    // Into the drawers and the cabinet behind its swinging door, each opened first and closed again
    // after; the glasses out again the same way.
    ASSERT_EQ(intoDrawer.size(), 4u);
    for (const char* name : {"PencilCase", "Notebook", "ReadingGlasses", "BoxFile"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(intoDrawer.count(name));
        EXPECT_TRUE(intoDrawer[name]) << "put in while its drawer stood open";
    }
    EXPECT_EQ(where["PencilCase"], "DrawerInside");
    EXPECT_EQ(where["Notebook"], "DrawerInside");
    EXPECT_EQ(where["BoxFile"], "CabinetInside");
    ASSERT_EQ(outOfDrawer.size(), 1u);
    EXPECT_TRUE(outOfDrawer["ReadingGlasses"]) << "taken out while its drawer stood open";
    for (const auto& [drawer, open] : drawerOpen)
        EXPECT_FALSE(open) << drawer << " was closed again";
    // The books that came lying were stood up to fit between the bookends.
    for (const char* name : {"BookRed", "BookTeal", "BookMustard"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(where[name].rfind("BookPlace", 0), 0u) << where[name];
        EXPECT_EQ(pose[name], State::stand);
    }
    // The atlas came standing and was laid down on the desk: the glasses rest on its cover.
    EXPECT_EQ(where["Atlas"], "DeskTop");
    EXPECT_EQ(pose["Atlas"], State::lion);
    EXPECT_EQ(where["ReadingGlasses"], "DragFunitureObjtype");
    EXPECT_EQ(Player().LevelStarCount()[5], 3);
}

TEST_F(StudyRoomTest,
       DrawersOpenForWhatGoesInOrComesOutAndCloseAgainBooksStandAndTheAtlasLiesUnderTheGlasses) {
    PlayTheStudy(1080, 1920);
}

// On the window's 540 x 960 the finger's offset from the drag ray shrinks with the screen: the
// drawers, the book places and the desk are still within a finger's reach.
TEST_F(StudyRoomTest, AtTheWindowsSizeTheStudyIsPlayedTheSameWay) {
    PlayTheStudy(540, 960);
}

}  // namespace
