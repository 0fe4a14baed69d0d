#include <memory>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "config/TempDataFolder.h"
#include "data/DataManager.h"
#include "level/boxes/OrganizeBox.h"
#include "level/play/LevelContext.h"
#include "platform/core/SceneManager.h"
#include "platform/scene/FileAssetResolver.h"
#include "platform/scene/SceneAssets.h"
#include "platform/scene/SceneFiles.h"
#include "support/MathAsserts.h"

namespace th::test {
namespace {

// The shipped first bedroom, played in its drag step: its organize box hands out the room's loose
// pieces, and where the player puts them decides the stars.
class RoomOneTest : public LevelTestBase {
protected:
    void SetUp() override {
        LevelTestBase::SetUp();
        data = GameManager::Instance->gameObject()->AddComponent<DataManager>();
        GameManager::Instance->DataManager = data;
        data->data.CurrentLevelId = 1;
        SceneAssets::SetResolver(std::make_shared<FileAssetResolver>());
        SceneFiles::Install();
        SceneManager::LoadScene("Scene/Level1");
        Frames(1);
        level = CurrentLevelManager::Instance.get();
        ASSERT_NE(level, nullptr) << ::testing::PrintToString(logs.messages(LogLevel::Error));
        ASSERT_EQ(level->Saver->OrganizeBoxs.size(), 1u);
        box = level->Saver->OrganizeBoxs[0].get();
    }
    void TearDown() override {
        SceneAssets::SetResolver(nullptr);
        LevelTestBase::TearDown();
    }

    // The piece waiting at the box's spawn point once its pop is over.
    BaseFunitureRayCast* Waiting() {
        Frames(50);
        Transform* spawn = box->spawnPosion.get();
        if (!spawn || spawn->childCount() == 0) return nullptr;
        return spawn->GetChild(0)->GetComponent<BaseFunitureRayCast>();
    }
    // Drags the piece from where it is and lets go over `at`.
    static void DragTo(BaseFunitureRayCast* piece, Vector3 at) {
        piece->BeginDrag(Down(piece->transform()->position()));
        Frames(13);
        piece->OnDrag(Down(at));
        piece->EndDrag(false);
    }
    int32_t Stars() const { return data->LevelStarCount()[1]; }

    TempDataFolder folder;
    DataManager* data = nullptr;
    CurrentLevelManager* level = nullptr;
    OrganizeBox* box = nullptr;
};

TEST_F(RoomOneTest, TapTheBoxDragThePiecesOutAndTheStarsFollow) {
    EXPECT_FALSE(box->gameObject()->activeSelf()) << "the box waits for the drag step";
    level->NextStatu();
    ASSERT_TRUE(box->gameObject()->activeSelf());
    EXPECT_EQ(level->Saver->Saver.FinishStepTotallCount, box->GetDragCount());
    EXPECT_GE(box->GetDragCount(), 4);
    EXPECT_LE(box->GetDragCount(), 10);

    // Where each piece belongs, and one wrong place first for the slippers.
    struct Put {
        std::string piece;
        Vector3 at;
        bool earns;
    };
    const std::vector<Put> plan = {
        {"Pillow", {0.8f, 0.7f, 2.05f}, true},        // on the bed
        {"Books", {2.45f, 0.8f, -1.2f}, true},        // on the desk
        {"AlarmClock", {-0.62f, 0.6f, 2.72f}, true},  // on the nightstand beside the mug
        {"TableLamp", {2.55f, 0.8f, -0.6f}, true},    // on the desk beside the books
        {"Slippers", {0.4f, 0.7f, 1.3f}, false},      // on the bed: not where slippers go
    };
    box->EndDrag(true);  // the tap
    int starred = 0;
    for (const Put& p : plan) {
        SCOPED_TRACE(p.piece);
        BaseFunitureRayCast* piece = Waiting();
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->gameObject()->name(), p.piece);
        DragTo(piece, p.at);
        EXPECT_EQ(piece->Message.FunitureState, FunitureState::Active);
        ASSERT_NE(piece->CurrentPutObj(), nullptr);
        if (p.earns) ++starred;
        EXPECT_EQ(Stars(), 3 * starred / box->GetDragCount());
    }
    EXPECT_FALSE(box->gameObject()->activeSelf()) << "emptied, the box is gone";
    EXPECT_EQ(level->Saver->Saver.FinishStepCount, level->Saver->Saver.FinishStepTotallCount);
    EXPECT_LT(Stars(), 3);

    // Moved to the floor, the slippers earn the last star.
    Frames(30);
    DragTo(GameObject::Find("Slippers")->GetComponent<BaseFunitureRayCast>(), {0.4f, 0.0f, -1.6f});
    EXPECT_EQ(Stars(), 3);
    EXPECT_EQ(level->Saver->Saver.StarCount.size(), plan.size());
    // At the end of the drag step only what stood in the room from the start is flagged.
    int standing = 0;
    for (const Ptr<BaseFunitureRayCast>& piece : level->Saver->DragFuniture)
        standing += piece->Furniture->ActiveOnGameBegin ? 1 : 0;
    EXPECT_EQ(level->ChecknotPlaceObj(), standing);
}

}  // namespace
}  // namespace th::test
