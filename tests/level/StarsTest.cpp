/*
 * Judges pieces against surfaces through their rules and checks the star count, the sounds and
 * what the HUD is told. The fixture gives four books one favoured kind, the shelf, and puts them
 * in one organize box, which the saver must hold for stars to count. JudgeAddStar takes the
 * surface and a flag asking for the on-screen effect. Its result passes through the saver's list
 * of starred pieces into the player's star count for the current level.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "LevelDoubles.h"
#include "LevelFixture.h"
#include "data/DataManager.h"
#include "level/boxes/OrganizeBox.h"
#include "level/furniture/LevelStars.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"

namespace th::test {
namespace {

using Sound = LevelServices::Sound;

// A level of the fourth room with one organize box of four pieces (the fixture's first four, Ids 0
// to 3), a HUD, a top-down camera and the player's data.
class StarsTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        data = GameManager::Instance->gameObject()->AddComponent<DataManager>();
        GameManager::Instance->DataManager = data;
        // Selects the entry of the star counts that Stars reads below.
        data->data.CurrentLevelId = 4;
        hud = level->gameObject()->AddComponent<RecordingHud>();
        level->LevelUI = hud;
        // The aspect ratio is 0.5, so with an orthographic size of 5 the camera sees an area 10
        // high and 5 wide. The effect test computes its screen positions from these numbers.
        Screen::SetResolution(500, 1000);
        GameObject* eye = GameObject::Create("Main Camera");
        eye->transform()->SetPositionAndRotation({0, 10, 0}, Quaternion::Euler(90, 0, 0));
        level->MainCamera = eye->AddComponent<Camera>();
        level->MainCamera->orthographic = true;
        level->MainCamera->orthographicSize = 5;

        // The centre lies half the thickness below zero, which puts the floor's upper face at y =
        // 0.
        floor = Surface("Floor", Type::地面, {0, -0.05f, 0}, {10, 0.1f, 20});
        shelf = Surface("Shelf", Type::书架, {3, 1, 0}, {1, 0.1f, 1});
        box = GameObject::Create("OrganizeBox")->AddComponent<OrganizeBox>();
        for (int i = 0; i < 4; ++i) {
            BaseFunitureRayCast* book = Piece("Book" + std::to_string(i), {0.2f, 0.3f, 0.1f}, {0, 0, 0});
            // The shelf is the only kind that earns. An empty list would mean that any surface
            // does.
            book->Furniture->Rules->PutType.AddStar = {Type::书架};
            box->_baseFurnitures.emplace_back(book->Furniture);
            books.push_back(book);
        }
        saver->OrganizeBoxs.emplace_back(box);
    }
    int32_t Stars() const { return data->LevelStarCount()[4]; }
    const std::vector<int32_t>& Starred() const { return saver->Saver.StarCount; }
    BaseFurnitureRules* Rules(int i) const { return books[static_cast<size_t>(i)]->Furniture->Rules.get(); }

    DataManager* data = nullptr;
    RecordingHud* hud = nullptr;
    ObjType* floor = nullptr;
    ObjType* shelf = nullptr;
    OrganizeBox* box = nullptr;
    std::vector<BaseFunitureRayCast*> books;
};

TEST_F(StarsTest, StarsFollowThePiecesOnTheirFavouredSurfaces) {
    struct Step {
        int book;
        bool onShelf;
        bool earns;
        int32_t stars;
        bool starSound;
    };
    // The count stays one below the number of earning books: one book gives 0, two give 1, three
    // give 2. Book 3 on the floor changes nothing, and taking book 1 off brings it down to 1.
    const Step steps[] = {
        {0, true, true, 0, false},   {1, true, true, 1, true},
        {2, true, true, 2, true},    {2, true, true, 2, false},    // the same surface again: nothing new
        {3, false, false, 2, false}, {1, false, false, 1, false},  // off the shelf: the stars fall, silently
        {1, true, true, 2, true},                                  // rising again after a fall sounds again
    };
    int shows = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message()
                     << "book " << s.book << (s.onShelf ? " on the shelf" : " on the floor"));
        sounds.clear();
        EXPECT_EQ(Rules(s.book)->JudgeAddStar(s.onShelf ? shelf : floor, false), s.earns);
        EXPECT_EQ(Stars(), s.stars);
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), Sound::AddStar), s.starSound ? 1 : 0);
        EXPECT_EQ(hud->starShows, ++shows) << "the HUD shows the count after every judgement";
    }
    // Book 1 left the list when it went to the floor and was added at the end on its return, so
    // the order is not by Id.
    EXPECT_EQ(Starred(), (std::vector<int32_t>{0, 2, 1}));
    EXPECT_TRUE(hud->starEffects.empty()) << "no effect without the hint";
}

TEST_F(StarsTest, AJudgedReleaseShowsTheStarEffectOverThePiece) {
    books[0]->transform()->SetPosition({2.5f, 0, -2.5f});  // right of centre, near the bottom
    Rules(0)->JudgeAddStar(shelf, true);
    Rules(0)->JudgeAddStar(floor, true);
    ASSERT_EQ(hud->starEffects.size(), 2u);
    // Positions are fractions of the view measured from its centre: x is 0.5 + 2.5 / 5 = 1, the
    // right edge, and y is 0.5 - 2.5 / 10 = 0.25.
    EXPECT_NEAR(hud->starEffects[0].xScale, 0.5f + 2.5f / 5.0f, 1e-4f);
    EXPECT_NEAR(hud->starEffects[0].yScale, 0.5f - 2.5f / 10.0f, 1e-4f);
    EXPECT_TRUE(hud->starEffects[0].bCorrect);
    // Asking for the effect shows it for a wrong surface too, marked as not correct.
    EXPECT_FALSE(hud->starEffects[1].bCorrect);
}

TEST_F(StarsTest, APieceThatEarnsAnywhereEarnsOnEverySurfaceWithoutAnEffect) {
    for (BaseFunitureRayCast* book : books)
        book->Furniture->Rules->PutType.AddStar.clear();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Rules(i)->JudgeAddStar(i % 2 ? floor : shelf, true));
    // Four earning books give three stars. Although the effect is asked for each time, none
    // appears, because a piece without a favoured kind has no right place to point out.
    EXPECT_EQ(Stars(), 3);
    EXPECT_TRUE(hud->starEffects.empty());
}

TEST_F(StarsTest, APieceStandingFromTheStartNeverChangesTheStars) {
    books[0]->Furniture->ActiveOnGameBegin = true;
    EXPECT_FALSE(Rules(0)->JudgeAddStar(shelf, true));
    EXPECT_TRUE(Starred().empty());
    EXPECT_EQ(hud->starShows, 0);
    EXPECT_TRUE(hud->starEffects.empty());
    // The judgement stops before stars and HUD, but the put-down sound is still played.
    EXPECT_EQ(sounds, std::vector<Sound>{Sound::PutDown});
}

TEST_F(StarsTest, ALevelWithoutOrganizeBoxesHasNoStarsToEarn) {
    saver->OrganizeBoxs.clear();
    // The piece's own rule still says that it earns. Only the counting, the HUD and the sounds
    // need a box.
    EXPECT_TRUE(Rules(0)->JudgeAddStar(shelf, false));
    EXPECT_TRUE(Starred().empty());
    EXPECT_EQ(Stars(), 0);
    EXPECT_EQ(hud->starShows, 0);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(StarsTest, PresetsFillTheKindsOfCommonPieceFamilies) {
    BaseFurnitureRules* rules = Rules(0);
    struct Case {
        void (BaseFurnitureRules::*preset)();
        std::vector<Type> kinds;
    };
    const Case cases[] = {
        {&BaseFurnitureRules::NormalFuniture, {Type::地面, Type::桌子, Type::书架, Type::拖动物体}},
        {&BaseFurnitureRules::BookFuniture, {Type::地面, Type::桌子, Type::书架, Type::桌子的柜子, Type::书}},
        {&BaseFurnitureRules::GuazaiFuniture, {Type::左墙, Type::右墙}},
        {&BaseFurnitureRules::ChuangshangFuniture, {Type::床}},
    };
    for (const Case& c : cases) {
        // The old entry must be gone afterwards, which tells a preset that assigns from one that
        // appends.
        rules->PutType.list = {Type::吸附};  // replaced, not added to
        (rules->*c.preset)();
        EXPECT_EQ(rules->PutType.list, c.kinds);
    }
    // The last one only adds a piece top, and only for pieces that are not wall pendants.
    rules->ChuangshangadasdsadFuniture();
    // Builds on the list left by the last case, which held only the bed.
    EXPECT_EQ(rules->PutType.list, (std::vector<Type>{Type::床, Type::拖动物体}));
    // Being a pendant is decided by a component on the same object, so adding one is enough to
    // make the call leave the list alone.
    books[1]->gameObject()->AddComponent<PendantRaycast>();
    Rules(1)->PutType.list = {Type::左墙};
    Rules(1)->ChuangshangadasdsadFuniture();
    EXPECT_EQ(Rules(1)->PutType.list, std::vector<Type>{Type::左墙});
}

}  // namespace
}  // namespace th::test
