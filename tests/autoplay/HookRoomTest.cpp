#include <gtest/gtest.h>

#include <set>
#include <string>

#include "autoplay/LevelAutoplayer.h"
#include "autoplay/PlacementSearch.h"
#include "flow/BootFixture.h"
#include "level/drag/BaseFunitureRayCast.h"
#include "level/furniture/HookObjType.h"
#include "level/play/CurrentLevelManager.h"
#include "level/play/CurrentLevelSaver.h"
#include "platform/core/Transform.h"
#include "platform/input/InputInjector.h"

using namespace th;

namespace {

// The kitchen corner (room 3), booted from the real start-up: its pan and ladle earn their stars only
// on the rail of hooks above the cooker.
class HookRoomTest : public test::BootFixture {
protected:
    HookRoomTest() { shippedLevels = {3}; }
    void TearDown() override {
        GameManager::launchLevel = 0;
        InputInjector::Reset();
        BootFixture::TearDown();
    }
    void Boot() {
        GameManager::launchLevel = 3;
        SetAdWindow(0.0f);
        SceneManager::LoadScene(0);
        ASSERT_TRUE(RunUntil([] { return InContent("Level3") && CurrentLevelManager::Instance; }));
        Frames(2);
        saver = CurrentLevelManager::Instance->Saver.get();
        for (const Ptr<ObjType>& surface : saver->LevelObjTypes)
            if (auto* found = dynamic_cast<HookObjType*>(surface.get())) hooks = found;
        ASSERT_NE(hooks, nullptr);
        ASSERT_EQ(hooks->B_HootPoints.size(), 3u);
    }
    BaseFunitureRayCast* Piece(const std::string& name) const {
        for (const Ptr<BaseFunitureRayCast>& piece : saver->DragFuniture)
            if (piece && piece->gameObject()->name() == name) return piece.get();
        return nullptr;
    }

    CurrentLevelSaver* saver = nullptr;
    HookObjType* hooks = nullptr;
};

TEST_F(HookRoomTest, ThePanAndTheLadleHangOnHooksOfTheirOwnAndTheRoomEarnsThreeStars) {
    Boot();
    // Looked at as the room was left, before its ending takes it away.
    std::set<int32_t> slots;
    int hanging = 0;
    auto look = [&] {
        for (const char* name : {"FryingPan", "Ladle"}) {
            SCOPED_TRACE(name);
            BaseFunitureRayCast* piece = Piece(name);
            ASSERT_NE(piece, nullptr);
            ASSERT_EQ(piece->CurrentPutObj(), hooks);
            const int32_t slot = hooks->SlotOf(piece);
            ASSERT_GE(slot, 0);
            slots.insert(slot);
            // Hung by its hang point, right on the hook.
            const Vector3 hook = hooks->B_HootPoints[static_cast<size_t>(slot)]->transform()->position();
            EXPECT_LT(Vector3::Distance(piece->HookNode->transform()->position(), hook), 1e-3f);
            ++hanging;
        }
    };
    LevelAutoplayer player;
    RoomReport report = player.Play(look);
    EXPECT_TRUE(report.finished) << report.Details();
    EXPECT_EQ(report.stars, 3) << report.Details();
    EXPECT_TRUE(report.unplaced.empty()) << report.Details();
    EXPECT_EQ(hanging, 2);
    EXPECT_EQ(slots.size(), 2u);  // two hooks, not one
}

TEST_F(HookRoomTest, ARailWithEveryHookTakenIsNoPlaceToAimFor) {
    Boot();
    BaseFunitureRayCast* pan = Piece("FryingPan");
    ASSERT_NE(pan, nullptr);
    const std::vector<ObjType*> before = PlacementSearch::StarSurfaces(*pan, *saver);
    ASSERT_EQ(before, (std::vector<ObjType*>{hooks}));
    // Every hook taken by something else: nowhere left to hang the pan, and the reason says so.
    for (Ptr<BaseFunitureRayCast>& slot : hooks->LstPuts)
        slot = Piece("Ladle");
    EXPECT_TRUE(PlacementSearch::StarSurfaces(*pan, *saver).empty());
    EXPECT_EQ(PlacementSearch::NoSurfaceReason(*pan, *saver), "every hook that earns its star is taken");
    // The hook the pan hangs on already is its own; one free hook is enough too.
    hooks->LstPuts[1] = pan;
    EXPECT_EQ(PlacementSearch::StarSurfaces(*pan, *saver), before);
    hooks->LstPuts[1] = nullptr;
    EXPECT_EQ(PlacementSearch::StarSurfaces(*pan, *saver), before);
}

}  // namespace
