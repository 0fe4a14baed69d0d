/*
 * Drives the level HUD in the small level of LevelWorld and checks what the player would see and
 * hear. Progress, star images and buttons are set by direct calls on the HUD, while the not-enough
 * hint is triggered by a game event and timed in frames. The star tests work on shared state: the
 * saver's list of placed pieces, the star count stored for level 5 and the number of star sounds
 * played. Their steps build on one another, so the order matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelWorld.h"
#include "config/GlobalFunc.h"
#include "platform/log/LogCapture.h"
#include "support/MathAsserts.h"
#include "ui/StarEffect.h"

namespace th::test {
namespace {

class LevelHudTest : public LevelWorld<EngineFixture> {
protected:
    // The add-star sound has a clip of its own.
    void SetUp() override {
        LevelWorld<EngineFixture>::SetUp();
        GameObject* holder = GameObject::Create("StarSound", game->transform());
        auto* source = holder->AddComponent<AudioSource>();
        // Otherwise the source could sound on its own and spoil the count that StarSounds takes by
        // clip name.
        source->playOnAwake = false;
        source->SetClip(AudioClip::Create("addstar", 441, 1, 44100));
        game->MusicController->AddStar = source;
    }
    size_t StarSounds() const { return audio->PlayCount("addstar"); }
};

TEST_F(LevelHudTest, RefreshShowsTheStepPictureTheBarTheStarsAndTheNextButton) {
    struct Case {
        LevelStep step;
        size_t picture;
        bool stars;
        bool next;
    };
    // Only AddtoNewfurniture takes picture 1; the other rows, down to the unnamed value 9, take 2.
    // The star and button flags have to come through as passed in, whatever the step.
    for (Case c :
         {Case{LevelStep::AddtoNewfurniture, 1, false, true},
          Case{LevelStep::AddtoNewDragfurniture, 2, true, false}, Case{LevelStep::GameEnding, 2, true, true},
          Case{static_cast<LevelStep>(9), 2, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.step));
        hud->RefreshUI({0.25f, c.step, c.stars, c.next});
        EXPECT_EQ(hud->ProgressShow->sprite, hud->ProgressImgSpreite[c.picture]);
        EXPECT_FLOAT_EQ(hud->Progress->fillAmount(), 0.25f);
        EXPECT_EQ(hud->goStars->activeSelf(), c.stars);
        EXPECT_EQ(hud->FinishButton->activeSelf(), c.next);
    }
    // If both sprites were the same, the picture checks above would pass whichever was chosen.
    EXPECT_NE(hud->ProgressImgSpreite[1], hud->ProgressImgSpreite[2]);
}

TEST_F(LevelHudTest, StarImagesFollowTheLevelsStarCount) {
    struct Case {
        int32_t level;
        int32_t count;
        std::vector<bool> shown;
    };
    const std::vector<Case> cases = {{5, 2, {true, true, false}},
                                     {5, 0, {false, false, false}},
                                     {5, 3, {true, true, true}},
                                     {-1, 0, {true, true, true}}};  // no level: the images stay
    // The rows run in order on one HUD. The last one stores 0 for level 5 but expects three
    // images, which are those left by the row before it, so it cannot move up.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.count));
        game->DataManager->data.CurrentLevelId = c.level;
        game->DataManager->LevelStarCount()[5] = c.count;
        hud->SetStarShow();
        EXPECT_EQ(StarsShown(), c.shown);
    }
}

TEST_F(LevelHudTest, AddStarRecountsOverTheFirstBoxAndSoundsOnlyWhenTheCountRises) {
    struct Step {
        const char* what;
        bool add;
        int32_t id;
        int32_t stars;
        size_t sounds;
    };
    const std::vector<Step> steps = {
        {"first piece: 3 * 1 / 3", true, 0, 1, 1},
        {"the same piece again: nothing new", true, 0, 1, 1},
        {"second piece", true, 1, 2, 2},
        {"a piece of no box counts for nothing", true, 7, 2, 2},
        {"one taken back", false, 1, 1, 2},
        {"added again: the count rises again", true, 1, 2, 3},
        {"the third", true, 2, 3, 4},
    };
    // Stars are 3 times the box's pieces found in the list, divided by its piece count: two of
    // three give 3 * 2 / 3 = 2.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.add) {
            hud->AddStar(s.id);
        } else {
            hud->SubStar(s.id);
        }
        EXPECT_EQ(LevelStars(), s.stars);
        EXPECT_EQ(StarSounds(), s.sounds);
        EXPECT_EQ(StarsShown(), (std::vector<bool>{s.stars > 0, s.stars > 1, s.stars > 2}));
    }
    // Piece 7 is listed though it earns nothing, the repeated 0 is listed once, and 1 stands after
    // 7 because it was taken out and added again: 0 1 7, then 0 7, then 0 7 1, then 0 7 1 2.
    EXPECT_EQ(saver->Saver.StarCount, (std::vector<int32_t>{0, 7, 1, 2}));

    // A count that does not rise plays nothing: the stored count is already higher.
    game->DataManager->LevelStarCount()[5] = 3;
    // With an empty list the recount finds one piece, so the stored 3 falls to 1 and no sound is
    // added to the four.
    saver->Saver.StarCount.clear();
    hud->AddStar(0);
    EXPECT_EQ(LevelStars(), 1);
    EXPECT_EQ(StarSounds(), 4u);
}

TEST_F(LevelHudTest, WithoutAnOrganizeBoxStarsAreNeitherAddedNorRemoved) {
    saver->OrganizeBoxs.clear();
    game->DataManager->LevelStarCount()[5] = 2;
    hud->AddStar(0);
    hud->SubStar(0);
    EXPECT_TRUE(saver->Saver.StarCount.empty());
    EXPECT_EQ(LevelStars(), 2);
    EXPECT_EQ(StarSounds(), 0u);
}

TEST_F(LevelHudTest, TwoNotEnoughEventsWithinFourSecondsShowTheHintOnceForFourSeconds) {
    game->test = false;  // the HUD listens only in a game that is not a test world
    Frames(1);           // the HUD's first frame
    Transform* hint = hud->CoinNotEnough.get();
    GlobalFunc::N(GameEvent::CoinNotEnough, MoneyType::Jem);
    Frames(1);
    ASSERT_TRUE(hint->gameObject()->activeSelf());
    EXPECT_LT(hint->localScale().y, 0.2f);  // it grows in from flat
    EXPECT_EQ(hint->GetComponentInChildren<Text>()->text, "Not Enough Diamonds!");
    Frames(60);  // one second in: a second event is dropped
    EXPECT_FLOAT_EQ(hint->localScale().y, 1.0f);
    GlobalFunc::N(GameEvent::CoinNotEnough, MoneyType::Star);
    Frames(1);
    EXPECT_EQ(hint->GetComponentInChildren<Text>()->text, "Not Enough Diamonds!");
    // That is 176 frames, 238 since the first event and so just short of the 240 of four seconds.
    // Had the second event restarted the time, the hint would still be up after the next four
    // frames.
    Frames(60 * 3 - 4);
    EXPECT_TRUE(hint->gameObject()->activeSelf());
    Frames(4);
    EXPECT_FALSE(hint->gameObject()->activeSelf());  // four seconds from the first
    GlobalFunc::N(GameEvent::CoinNotEnough, MoneyType::Star);
    Frames(1);
    EXPECT_TRUE(hint->gameObject()->activeSelf());
    EXPECT_EQ(hint->GetComponentInChildren<Text>()->text, "Not Enough Stars!");
}

TEST_F(LevelHudTest, AStarEffectRisesFromItsScreenPointAndGoes) {
    hud->ShowStarEffect(0.5f, 0.5f, true);
    hud->ShowStarEffect(0.25f, 0.75f, false);
    std::vector<StarEffect*> effects;
    for (Transform* child : manager->UCamera()->transform()->children())
        if (auto* effect = child->gameObject()->GetComponent<StarEffect>()) effects.push_back(effect);
    ASSERT_EQ(effects.size(), 2u);
    StarEffect* centre = effects[0];
    ExpectNear(centre->node->transform()->localPosition(), {0, 0, 0});
    ExpectNear(centre->vEnd, {0, centre->upValue, 0});
    EXPECT_TRUE(centre->imgCorrect->activeSelf());
    EXPECT_FALSE(centre->imgError->activeSelf());
    StarEffect* corner = effects[1];
    // The offset is measured from the screen's centre: (0.25 - 0.5) * 1080 = -270 and (0.75 - 0.5)
    // * 1920 = 480.
    ExpectNear(corner->node->transform()->localPosition(), {-270, 480, 0});  // of 1080 x 1920
    EXPECT_FALSE(corner->imgCorrect->activeSelf());
    EXPECT_TRUE(corner->imgError->activeSelf());

    // The rise starts in the effect's first frame and ends AnimTime later, and the effect goes with it.
    Ptr<StarEffect> gone = centre;
    Frames(static_cast<int>(centre->AnimTime * 60.0f));
    // The raw pointer may be read only while the effect lives, so this stops the test before the
    // next line if it went too early.
    ASSERT_TRUE(gone);
    EXPECT_GT(centre->node->transform()->localPosition().y, centre->upValue * 0.95f);
    Frames(1);
    EXPECT_FALSE(gone);
}

TEST_F(LevelHudTest, ButtonsAreWiredFromTheTemplateAndClick) {
    size_t clicks = Clicks();
    Button* pause = hud->transform()->Find("B_BtnPause")->gameObject()->GetComponent<Button>();
    pause->Press();
    Frames(2);
    EXPECT_EQ(Clicks(), clicks + 1);
    LogCapture log;  // the pause box is another panel's; its template is shipped
    // Only the registration of the box is checked here, not that it has been shown.
    EXPECT_NE(manager->GetPanel("PauseUI"), nullptr);
}

}  // namespace
}  // namespace th::test
