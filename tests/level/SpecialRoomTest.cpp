/*
 * Opens a level with a drawer, a book and a row of waiting pieces, and checks what survives
 * closing and reopening it and how the row is laid out. Unlike a fixture that loads in SetUp,
 * loading is left to Open, so one test can open, leave and open again. State passes between the
 * two visits through the level's save, not through objects, so component pointers must be looked
 * up again after each Open.
 */
#include <memory>
#include <string>

#include "LevelFixture.h"
#include "level/boxes/Leve4Uniquelogic.h"
#include "level/drag/BookRaycast.h"
#include "level/drag/DrawersRaycast.h"
#include "platform/core/SceneManager.h"
#include "platform/scene/FileAssetResolver.h"
#include "platform/scene/SceneAssets.h"
#include "platform/scene/SceneFiles.h"
#include "support/MathAsserts.h"

namespace th::test {
namespace {

// The test level of tests/level/fixtures/scenes/SpecialRoom.json: a chest's drawer with a surface
// inside, a book on a shelf, a picture modelled for the right wall, and a row of two waiting pieces
// starting at (1, 0, 2). It saves to "SpecialRoom_save.json".
class SpecialRoomTest : public LevelTestBase {
protected:
    void SetUp() override {
        LevelTestBase::SetUp();
        SceneAssets::SetResolver(std::make_shared<FileAssetResolver>(TH_LEVEL_FIXTURES));
        SceneFiles::Install();
    }
    void TearDown() override {
        SceneAssets::SetResolver(nullptr);
        LevelTestBase::TearDown();
    }
    void Open() {
        SceneManager::LoadScene("scenes/SpecialRoom");
        Frames(1);
        // This assertion leaves only Open, not the calling test. The log is printed because a load
        // failure would be explained there.
        ASSERT_NE(CurrentLevelManager::Instance.get(), nullptr) << ::testing::PrintToString(logs.messages());
    }
    static void Leave() {
        SceneManager::UnloadSceneAsync("SpecialRoom");
        // Unloading is asynchronous, so a frame has to pass before the scene may be opened again.
        Frames(1);
    }
    template <class T>
    static T* Get(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    static void Tap(BaseFunitureRayCast* piece) {
        piece->BeginDrag(Down(piece->transform()->position()));
        piece->EndDrag(true);
        // Gives the tapped piece's movement time to finish before its state is read or the level
        // is closed.
        Frames(40);
    }
};

TEST_F(SpecialRoomTest, AnOpenedDrawerAndAStoodUpBookAreSoStillWhenTheLevelIsReopened) {
    Open();
    auto* drawer = Get<DrawersRaycast>("Drawer");
    auto* book = Get<BookRaycast>("Book");
    ASSERT_NE(drawer, nullptr);
    ASSERT_NE(book, nullptr);
    EXPECT_FALSE(drawer->DrawerState);
    // A shut drawer's inner surface takes no pieces, so its collider is off until the drawer
    // opens.
    EXPECT_FALSE(drawer->DrawerObjs.front()->collider->enabled());
    EXPECT_EQ(book->Initstate(), BookRaycast::BookState::lion);
    EXPECT_EQ(Get<PendantRaycast>("Frame")->Message.TypeState, 1);  // modelled for the right wall
    Tap(drawer);
    Tap(book);
    ASSERT_EQ(book->Initstate(), BookRaycast::BookState::stand);
    // Copied by value, since the book itself goes away with the scene.
    const Quaternion standing = book->transform()->rotation();
    Leave();

    Open();
    drawer = Get<DrawersRaycast>("Drawer");
    book = Get<BookRaycast>("Book");
    // Lets any opening movement settle, so that the final position is compared.
    Frames(40);
    EXPECT_TRUE(drawer->DrawerState);
    ExpectNear(drawer->transform()->localPosition(), drawer->targetPosion);
    EXPECT_TRUE(drawer->DrawerObjs.front()->collider->enabled());
    EXPECT_EQ(book->Initstate(), BookRaycast::BookState::stand);
    EXPECT_TRUE(book->transform()->rotation() == standing);
}

TEST_F(SpecialRoomTest, TheRowFromTheSceneLinesUpItsPieces) {
    Open();
    // The row shows at the level's drag step; it is lined up from the start.
    CurrentLevelSaver* saver = CurrentLevelManager::Instance->Saver.get();
    ASSERT_EQ(saver->OrganizeBoxs.size(), 1u);
    auto* row = dynamic_cast<Leve4Uniquelogic*>(saver->OrganizeBoxs[0].get());
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->DragFuniture.size(), 2u);
    // The row holds the same pieces as the saver's list, where they are entries 3 and 4.
    EXPECT_EQ(row->DragFuniture[0].get(), saver->DragFuniture[3].get());
    ExpectNear(saver->DragFuniture[3]->transform()->position(), {1, 0, 2});
    // The second piece stands 1.2 further along negative z: 2 - 1.2 = 0.8.
    ExpectNear(saver->DragFuniture[4]->transform()->position(), {1, 0, 0.8f});
    EXPECT_TRUE(saver->DragFuniture[4]->gameObject()->activeSelf());
}

}  // namespace
}  // namespace th::test
