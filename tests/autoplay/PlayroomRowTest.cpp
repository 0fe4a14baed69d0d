#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoomBootFixture.h"
#include "autoplay/LevelAutoplayer.h"
#include "level/boxes/Leve4Uniquelogic.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "platform/core/Engine.h"

using namespace th;

namespace {

// One press on a piece, seen from the frame it was picked up in.
struct Press {
    std::string piece;
    float fromHead = 0.0f;  // how far it was picked up from the head of the row
    float worstGap = 0.0f;  // how far the waiting pieces stood from their places in the row
};

// The playroom booted from the start scene and played by touches alone, through the autoplayer: its
// toys wait in a row and are dragged straight out of it.
class PlayroomRowTest : public test::RoomBootFixture {
protected:
    PlayroomRowTest() : RoomBootFixture(4) {}
    // A frame of the game, watching for a piece picked up.
    void Step() {
        Engine::Step();
        CurrentLevelManager* level = CurrentLevelManager::Instance.get();
        BaseFunitureRayCast* now = level ? level->CurrentRaycastobj.get() : nullptr;
        if (now && now != held.get() && row) {
            Press press{now->gameObject()->name()};
            press.fromHead = Vector3::Distance(now->_holdTrans.position, row->Place(0));
            int k = 0;
            for (const Ptr<BaseFunitureRayCast>& piece : row->DragFuniture) {
                if (!piece || piece.get() == now || piece->Message.FunitureState != FunitureState::NotActive)
                    continue;
                const float gap = Vector3::Distance(piece->transform()->position(), row->Place(++k));
                press.worstGap = std::max(press.worstGap, gap);
            }
            presses.push_back(press);
        }
        held = now;
        if (row) rowTaps = row->currentPutid;
    }

    // Plays the room on a screen of that size and checks how it went.
    void PlayFromTheRow(int width, int height);

    Ptr<Leve4Uniquelogic> row;
    Ptr<BaseFunitureRayCast> held;
    std::vector<Press> presses;
    int32_t rowTaps = 0;
};

void PlayroomRowTest::PlayFromTheRow(int width, int height) {
    Boot(width, height);
    CurrentLevelSaver* saver = CurrentLevelManager::Instance->Saver.get();
    ASSERT_EQ(saver->OrganizeBoxs.size(), 1u);
    row = dynamic_cast<Leve4Uniquelogic*>(saver->OrganizeBoxs.front().get());
    ASSERT_TRUE(row) << "the playroom's box is the row";
    std::vector<std::string> order;
    for (const Ptr<BaseFunitureRayCast>& piece : row->DragFuniture)
        order.push_back(piece->gameObject()->name());
    ASSERT_EQ(order.size(), 5u);

    LevelAutoplayer player([this] { Step(); });
    RoomReport report = player.Play();

    EXPECT_TRUE(report.finished) << report.Details();
    EXPECT_EQ(report.stars, 3) << report.Details();
    EXPECT_TRUE(report.unplaced.empty()) << report.Details();
    // One drag for each toy, in the row's order, each from the head of a row closed up behind it.
    ASSERT_EQ(presses.size(), order.size()) << report.Details();
    for (size_t i = 0; i < presses.size(); ++i) {
        SCOPED_TRACE(presses[i].piece);
        EXPECT_EQ(presses[i].piece, order[i]);
        EXPECT_LT(presses[i].fromHead, 1e-3f);
        EXPECT_LT(presses[i].worstGap, 1e-3f);
    }
    EXPECT_EQ(rowTaps, 0) << "nothing is handed out by a tap on the row";
    // Really played: the player data keeps the stars, and the game went on from the room.
    EXPECT_EQ(Player().LevelStarCount()[4], 3);
    EXPECT_EQ(CurrentLevelManager::Instance.get(), nullptr);
}

TEST_F(PlayroomRowTest, EveryToyIsDraggedFromTheHeadOfTheRowAndTheRoomEndsWithThreeStars) {
    PlayFromTheRow(1080, 1920);
}

// On the window's 540 x 960 the finger's offset from the drag ray shrinks with the screen: the chest,
// the shelf and the table are still within a finger's reach.
TEST_F(PlayroomRowTest, AtTheWindowsSizeTheRoomIsPlayedTheSameWay) {
    PlayFromTheRow(540, 960);
}

}  // namespace
