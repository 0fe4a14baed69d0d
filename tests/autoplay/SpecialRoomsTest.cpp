/*
 * Plays the rooms with special furniture from start-up to three stars and inspects how they were
 * left. The shared fixture boots the room, lets the autoplayer play it and hands the room's saver
 * to a callback while the pieces still exist; the report is checked after that. The detailed tests
 * look at wall hangings and cushions, a storage box and towel hooks, and brushes with their
 * paints. The last three replay the same rooms on a smaller screen and check the result alone.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "RoomBootFixture.h"
#include "autoplay/LevelAutoplayer.h"
#include "home/BrushButton.h"
#include "home/BrushManager.h"
#include "level/boxes/Storagebox.h"
#include "level/drag/BaseFunitureRayCast.h"
#include "level/drag/PendantRaycast.h"
#include "level/furniture/HookObjType.h"
#include "level/play/CurrentLevelSaver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Bounds.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"

using namespace th;

namespace {

// A shipped room booted from the real start-up and played by the autoplayer's touches; `look` sees
// the room as it was left, before the ending takes it away.
template <int Level>
class PlayedRoom : public test::RoomBootFixture {
protected:
    // Each room number makes a fixture type of its own. TEST_F builds identifiers from the
    // fixture's name, so the tests need the plain aliases below instead of PlayedRoom<6>.
    PlayedRoom() : RoomBootFixture(Level) {}
    void PlayToThreeStars(const std::function<void(CurrentLevelSaver&)>& look, int width = 1080,
                          int height = 1920) {
        Boot(width, height);
        // Fetched before playing, because the ending takes the room away; the pointer is used only
        // inside the callback.
        CurrentLevelSaver* saver = CurrentLevelManager::Instance->Saver.get();
        ASSERT_NE(saver, nullptr);
        // The room's own checks live in the callback. If Play never called it they would be
        // skipped without a failure, and this flag turns that into one.
        bool looked = false;
        LevelAutoplayer player;
        RoomReport report = player.Play([&] {
            // A failing ASSERT inside look leaves only look itself, so the flag is still set and
            // the report below is still checked.
            look(*saver);
            looked = true;
        });
        EXPECT_TRUE(looked) << report.Details();
        EXPECT_TRUE(report.finished) << report.Details();
        EXPECT_EQ(report.stars, 3) << report.Details();
    }
    // Returns null when no piece has that name, so callers assert on the result before using it.
    static BaseFunitureRayCast* Piece(const CurrentLevelSaver& saver, const std::string& name) {
        for (const Ptr<BaseFunitureRayCast>& piece : saver.DragFuniture)
            if (piece && piece->gameObject()->name() == name) return piece.get();
        return nullptr;
    }
};

using LivingRoomTest = PlayedRoom<6>;
using BathroomTest = PlayedRoom<7>;
using NurseryTest = PlayedRoom<8>;

TEST_F(LivingRoomTest, ThePicturesTheClockAndTheMirrorHangOnBothWallsFacingTheRoom) {
    PlayToThreeStars([](CurrentLevelSaver& saver) {
        // Counts the hangings on each wall.
        std::map<Type, int> perWall;
        int turnedLeft = 0, turnedRight = 0;  // hung on the other wall than the one modelled for
        for (const Ptr<BaseFunitureRayCast>& piece : saver.DragFuniture) {
            auto* pendant = dynamic_cast<PendantRaycast*>(piece.get());
            // Pieces of other kinds are passed over; the counts after the loop make sure that some
            // hangings were found.
            if (!pendant) continue;
            SCOPED_TRACE(pendant->gameObject()->name());
            const ObjType* wall = pendant->CurrentPutObj();
            ASSERT_NE(wall, nullptr);
            // The two values are the left and the right wall. Everything below picks its axis by
            // this choice, so another surface must stop the check here.
            ASSERT_TRUE(wall->Type == Type::左墙 || wall->Type == Type::右墙);
            ++perWall[wall->Type];
            EXPECT_EQ(pendant->Message.TypeState, static_cast<int32_t>(wall->Type));
            // A hanging whose current type differs from its initial one was turned on the way. It
            // is counted under the wall it ended on.
            if (pendant->setType != pendant->Initstate())
                ++(wall->Type == Type::左墙 ? turnedLeft : turnedRight);
            // Facing the room: -z from the left wall (z = 3), -x from the right wall (x = 3).
            const Vector3 front = pendant->transform()->rotation() * Vector3(0, 0, -1);
            const Vector3 room = wall->Type == Type::左墙 ? Vector3(0, 0, -1) : Vector3(-1, 0, 0);
            // For two unit vectors the dot product is the cosine of the angle between them, so
            // 0.999 allows about 2.6 degrees.
            EXPECT_GT(Vector3::Dot(front, room), 0.999f);
            // Flat against the wall's face, hung where the wall takes hangings and under its top.
            const Bounds hung = pendant->GetCollider()->bounds();
            const Bounds face = wall->GetCollider()->bounds();
            // The bottom limit applies to the centre only, while the top limit applies to the
            // whole hanging.
            EXPECT_GE(hung.center.y, face.min().y - 1e-3f);
            EXPECT_LE(hung.max().y, face.max().y + 1e-3f);
            // The left wall is met along z and the right wall along x. The far side of the hanging
            // must lie within 0.02 of the wall's near face, so neither a gap nor a sunken piece
            // passes.
            if (wall->Type == Type::左墙)
                EXPECT_NEAR(hung.max().z, face.min().z, 0.02f);
            else
                EXPECT_NEAR(hung.max().x, face.min().x, 0.02f);
        }
        // Indexing the map adds a zero for a wall without hangings, so a bare wall fails the check
        // cleanly.
        EXPECT_GE(perWall[Type::左墙], 1);
        EXPECT_GE(perWall[Type::右墙], 1);
        EXPECT_GE(turnedLeft, 1) << "a picture modelled for the right wall turned to the left one";
        EXPECT_GE(turnedRight, 1) << "a hanging modelled for the left wall turned to the right one";
        // The cushions sit on the sofa's seat: the sofa carries them.
        BaseFunitureRayCast* sofa = Piece(saver, "Sofa");
        ASSERT_NE(sofa, nullptr);
        for (const char* name : {"SquareCushion", "RoundCushion"}) {
            BaseFunitureRayCast* cushion = Piece(saver, name);
            ASSERT_NE(cushion, nullptr) << name;
            // Two separate things are checked: the sofa's surface is recorded as the place, and
            // the cushion hangs below the sofa in the transform tree, so it moves along with it.
            EXPECT_EQ(cushion->CurrentPutObj(), sofa->FunitureType.get()) << name;
            EXPECT_TRUE(cushion->transform()->IsChildOf(sofa->transform())) << name;
        }
    });
}

TEST_F(BathroomTest, TheClosedStorageBoxIsTappedOpenTakesItsThreePiecesAndIsGone) {
    PlayToThreeStars([](CurrentLevelSaver& saver) {
        ASSERT_EQ(saver.Storageboxs.size(), 1u);
        const Storagebox& box = *saver.Storageboxs.front();
        EXPECT_TRUE(box.SMessage.Finish);
        // The box counts the pieces put in and is finished at its own capacity.
        EXPECT_EQ(box.SMessage.FinishCount, box.StorageBoxCount);
        EXPECT_FALSE(box.gameObject()->activeSelf());
        for (const char* name : {"ToiletRolls", "Hairdryer", "RubberDuck"}) {
            BaseFunitureRayCast* piece = Piece(saver, name);
            ASSERT_NE(piece, nullptr) << name;
            // A stored piece keeps the box as its surface but is no longer active in the scene, so
            // its state and place are read from the piece itself.
            EXPECT_EQ(piece->Message.FunitureState, FunitureState::FinishStorage) << name;
            EXPECT_EQ(piece->CurrentPutObj(), box._objType.get()) << name;
            EXPECT_FALSE(piece->gameObject()->activeInHierarchy()) << name;
        }
        for (const char* name : {"BathTowelBlue", "BathTowelCoral", "HandTowel"}) {
            BaseFunitureRayCast* towel = Piece(saver, name);
            ASSERT_NE(towel, nullptr) << name;
            const auto* hooks = dynamic_cast<const HookObjType*>(towel->CurrentPutObj());
            ASSERT_NE(hooks, nullptr) << name;
            // Lying on the hook rail's surface is not enough: a slot of 0 or more means that the
            // towel occupies one of the hooks.
            EXPECT_GE(hooks->SlotOf(towel), 0) << name;
        }
    });
}

TEST_F(NurseryTest, BothBrushesArePaintedWithAPaintOtherThanTheFirst) {
    // Counted outside the callback so that the total can be checked after the play; with no
    // brushes in the list the loop would check nothing.
    int brushes = 0;
    PlayToThreeStars([&brushes](CurrentLevelSaver& saver) {
        for (const Ptr<LevelBrush>& entry : saver.BrushManagers) {
            auto* brush = dynamic_cast<BrushManager*>(entry.get());
            ASSERT_NE(brush, nullptr);
            SCOPED_TRACE(brush->gameObject()->name());
            ++brushes;
            const int32_t id = brush->ManagerSaver.CurrentId;
            // Index 0 is the first paint, so a brush still at 0 fails here. The next line keeps
            // the index inside the list before it is used.
            ASSERT_GT(id, 0);
            ASSERT_LT(static_cast<size_t>(id), brush->configs.size());
            const auto& paint = brush->configs[static_cast<size_t>(id)].TargetMaterial;
            // Without this an empty list would let the loop below pass with nothing painted.
            ASSERT_FALSE(brush->MeshRenderers.empty());
            // Every renderer of the brush must share the very material of the chosen paint.
            for (const Ptr<Renderer>& renderer : brush->MeshRenderers)
                EXPECT_EQ(renderer->sharedMaterial(), paint);
            // White is 1 + 1 + 1 = 3, so a paint left plain white fails.
            EXPECT_NE(paint->color.r + paint->color.g + paint->color.b, 3.0f) << "a paint has a colour";
            const Image* button = brush->_button->GetComponent<Image>();
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->sprite, brush->_button->_Finishsprite) << "the button shows the brush was used";
        }
    });
    EXPECT_EQ(brushes, 2);
}

// On the window's 540 x 960 the finger's offset from the drag ray shrinks with the screen: every place
// that earns a star is still within a finger's reach.
TEST_F(LivingRoomTest, AtTheWindowsSizeEveryStarIsStillWithinReach) {
    // The callback is empty, so only the finish and the stars count here.
    PlayToThreeStars([](CurrentLevelSaver&) {}, 540, 960);
}

// The pieces for the box and the towels for the hooks must all be reachable, since the test asks
// for all three stars.
TEST_F(BathroomTest, AtTheWindowsSizeEveryStarIsStillWithinReach) {
    PlayToThreeStars([](CurrentLevelSaver&) {}, 540, 960);
}

// Passes only if the room still ends with three stars at half the default width and height.
TEST_F(NurseryTest, AtTheWindowsSizeEveryStarIsStillWithinReach) {
    PlayToThreeStars([](CurrentLevelSaver&) {}, 540, 960);
}

}  // namespace
