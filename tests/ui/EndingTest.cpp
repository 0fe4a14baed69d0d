/*
 * Opens a level's ending screen and leaves it by the plain button or a rewarded advertisement,
 * checking what is paid, when it is paid and what stays on the screen. A test sets the player's
 * data first, calls Open, then presses and steps frames: diamonds are there with the press, stars
 * only as they land. Where a test opens the screen again after a payment, it goes on from the
 * finished levels and the balance the first ending left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelWorld.h"
#include "data/WalletAds.h"
#include "flow/HomeSceneManager.h"
#include "platform/backend/NullRenderer.h"
#include "platform/log/LogCapture.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderTexture.h"
#include "platform/storage/File.h"
#include "support/MathAsserts.h"
#include "ui/GameEendingUI.h"
#include "ui/MainPanel.h"
#include "ui/UIName.h"

namespace th::test {
namespace {

// Stands in for the ads controller: it is ready at all times and calls the reward callback inside
// ShowRewardedAd, so a payment can be checked right after the press with no frame between.
class Ads : public WalletAds {
public:
    std::vector<int32_t> shown;
    bool RewardedAdsIsReady() const override { return true; }
    void ShowRewardedAd(int32_t rewardType, std::function<void()> act) override {
        shown.push_back(rewardType);
        act();
    }
};

// The ending of level 5 as the level controller opens it, over the main panel.
class EndingTest : public LevelWorld<EngineFixture> {
protected:
    // SetCurrent is given a pointer to the fixture's own member, so it is withdrawn before the
    // world is torn down and the fixture destroyed.
    void TearDown() override {
        WalletAds::Clear(&ads);
        LevelWorld<EngineFixture>::TearDown();
    }
    DataManager& Player() const { return *game->DataManager; }
    // Gives the screen three frames to come up. An ASSERT cannot be used in a function that
    // returns a value, so a failed opening is recorded here and reaches the caller as null.
    GameEendingUI* Open(const char* name = UIName::GameEendingUI) {
        manager->ShowPanel(name, {}, nullptr).Forget();
        Frames(3);
        auto* ending = dynamic_cast<GameEendingUI*>(manager->GetPanel(name));
        EXPECT_NE(ending, nullptr);
        return ending;
    }
    std::string Caption(GameEendingUI* ending) const {
        return ending->nothankBtn->GetComponent<Text>()->text;
    }

    Ads ads;
};

TEST_F(EndingTest, TheFirstEndingPaysTheRewardAReplayOnlyTheStars) {
    Player().SetCurrentLevelRewardCount(10);
    Player().SetCurrentLevelADRewardCount(15);
    Player().SetJemCount(100);
    GameEendingUI* ending = Open();
    ASSERT_NE(ending, nullptr);
    EXPECT_TRUE(ending->hasReward);
    EXPECT_EQ(ending->RewarCount->text, "10");
    EXPECT_EQ(ending->AdRewarCount->text, "15");
    // Finished once the player leaves the screen with the reward (a game stopped before owes it still).
    EXPECT_TRUE(Player().FinishLevels().empty());
    ending->nothankBtn->Press();
    EXPECT_EQ(Player().FinishLevels(), (std::vector<int32_t>{5}));
    // The 100 from the start plus the normal reward of 10, already in hand with no frame run since
    // the press.
    EXPECT_EQ(Player().JemCount(), 110);
    EXPECT_TRUE(Player().HasFinishLevel());
    EXPECT_TRUE(saver->Saver.FinishLevel);
    Frames(200);  // the panel goes; the game is on the map (level 5 is finished)
    EXPECT_FALSE(ending->gameObject()->activeSelf());
    EXPECT_TRUE(HomeSceneManager::Instance().IsCurScene("Map"));

    // Level 5 again: no normal reward, the stars all the same.
    Player().LevelStarCount()[5] = 2;
    // Read before the second leave, so that the last check measures just the two stars of this
    // replay.
    int32_t stars = Player().StarCount();
    ending = Open();
    EXPECT_FALSE(ending->hasReward);
    EXPECT_EQ(ending->RewarCount->text, "10");  // shown all the same
    EXPECT_EQ(Player().FinishLevels(), (std::vector<int32_t>{5}));
    ending->Nothanks();
    Frames(120);
    EXPECT_EQ(Player().JemCount(), 110);
    EXPECT_EQ(Player().StarCount(), stars + 2);
}

TEST_F(EndingTest, AWatchedAdvertisementPaysTheAdvertisementRewardEveryTime) {
    Player().SetCurrentLevelADRewardCount(15);
    GameEendingUI* ending = Open();
    ending->adButton->Press();  // no ads controller: nothing
    EXPECT_EQ(Player().JemCount(), 0);
    EXPECT_TRUE(ending->gameObject()->activeSelf());
    WalletAds::SetCurrent(&ads);
    ending->adButton->Press();
    EXPECT_EQ(Player().JemCount(), 15);
    EXPECT_EQ(ads.shown, (std::vector<int32_t>{2}));  // the double-money reward kind
    Frames(200);
    ending = Open();
    // Leaving by the advertisement finished the level too, so the normal reward is gone while the
    // advertisement pays again: 15 + 15 = 30.
    EXPECT_FALSE(ending->hasReward);
    ending->WatchAd();
    EXPECT_EQ(Player().JemCount(), 30);
}

TEST_F(EndingTest, StarsArePaidOneByOneAsTheyLand) {
    Player().LevelStarCount()[5] = 3;
    GameEendingUI* ending = Open();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(ending->Stars[static_cast<size_t>(i)]->gameObject()->activeSelf());
    Frames(30);  // entrances done
    // Flight time and curve are fixed here, so the landing frames below do not depend on the
    // panel's own settings.
    ending->StarFlyTime = 0.3f;
    ending->StarFlyAnimationCurve = AnimationCurve::Linear(0, 0, 1, 1);
    ending->Nothanks();
    std::vector<int> landed;  // frames after the button at which the balance rose
    int32_t before = Player().StarCount();
    for (int frame = 1; frame <= 40; ++frame) {
        Frames(1);
        // A loop and not a single test: two stars landing in one frame would list that frame twice
        // and fail the comparison.
        while (Player().StarCount() - before > static_cast<int32_t>(landed.size()))
            landed.push_back(frame);
    }
    // At 60 frames a second the 0.3 s flight takes 18 frames, and each further star lands 6 frames
    // after the one before.
    EXPECT_EQ(landed, (std::vector<int>{18, 24, 30}));  // 0.3, 0.4 and 0.5 s
    ExpectNear(ending->Stars[0]->transform()->position(), MainPanel::Instance->Star->position(), 1e-3f);
    EXPECT_NEAR(ending->Stars[0]->transform()->localScale().x, 25.0f / 46.0f, 1e-4f);
}

TEST_F(EndingTest, TheGoBackCaptionSaysHomeUntilTheThirdLevelIsFinished) {
    struct Case {
        std::vector<int32_t> finished;
        int32_t level;
        const char* caption;
    };
    // The second and third cases both have two finished levels but different captions, so the
    // length of the list cannot decide it. Level 3 counts while it is being ended, though it is
    // not in the list yet.
    const std::vector<Case> cases = {{{}, 1, "Back to home"},
                                     {{0, 1}, 2, "Back to home"},
                                     {{1, 2}, 3, "Back to city"},
                                     {{1, 2, 3, 4}, 5, "Back to city"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption + std::to_string(c.level));
        Player().FinishLevels() = c.finished;
        Player().SetCurrentLevelId(c.level);
        GameEendingUI* ending = Open();
        EXPECT_EQ(Caption(ending), c.caption);
        manager->HidePanel(UIName::GameEendingUI);
    }
}

// Leaving, the card shrinks away with what sits on it (no empty card over the next place while the
// coins fly); the next ending opens on a whole card.
TEST_F(EndingTest, TheCardShrinksAwayWithItsPartsAndIsWholeAtTheNextEnding) {
    GameEendingUI* ending = Open();
    ASSERT_TRUE(ending && ending->Card);
    Frames(30);
    ending->Nothanks();
    // Turns seconds into frames; the two extra ones cover the fraction the cast drops.
    Frames(static_cast<int>(ending->PhotoGraphEndingAnimationTime * 60.0f) + 2);
    EXPECT_NEAR(ending->Card->localScale().x, 0.0f, 1e-4f);
    EXPECT_NEAR(ending->PhotoGraph->localScale().x, 0.0f, 1e-4f);
    Frames(200);
    ending = Open();
    // Checked straight after Open, so the card has to be back at full size within its three
    // frames.
    EXPECT_EQ(ending->Card->localScale().x, 1.0f);
}

TEST_F(EndingTest, ThePanelGoesWhenScatterAndFlightAreOverAndTheFirstLevelHasItsOwn) {
    GameEendingUI* ending = Open(UIName::LevelFinishWinUI);
    ASSERT_NE(ending, nullptr);
    Frames(30);
    ASSERT_EQ(ending->jemFlyTransforms.size(), 6u);
    // Adding 0.5 before the cast rounds to the nearest frame, so 89.99 gives 90 and not 89. The
    // checks leave a frame of slack on both sides: still there after frames - 1, gone after frames
    // + 1.
    int frames = static_cast<int>((ending->scatterDuration + ending->flyDuration) * 60.0f + 0.5f);
    ending->Nothanks();
    Frames(frames - 1);
    EXPECT_TRUE(ending->gameObject()->activeSelf());
    Frames(2);
    EXPECT_FALSE(ending->gameObject()->activeSelf());
    EXPECT_NE(manager->GetPanel(UIName::LevelFinishWinUI), nullptr);  // kept for the next ending
}

// Without a picture to take, the ending says why in one line, shows the screen all the same and keeps
// the photograph an earlier ending wrote.
TEST_F(EndingTest, NoPhotographIsTakenWithoutAnEndingCameraOrWithoutGlAndTheOldOneStays) {
    NullRenderer headless;
    struct Case {
        const char* what;
        bool camera, texture;
        RenderDevice* device;
        LogLevel level;
        const char* line;
    };
    // The third case has neither a camera nor a renderer that draws, and still expects the camera
    // line: what the room lacks is reported ahead of what the renderer lacks. The first is a
    // Warning, the second only Info.
    const Case cases[] = {
        {"headless", true, true, &headless, LogLevel::Info,
         "Ending: no photograph of level 5: nothing draws pictures here (null renderer, no GL context)"},
        {"no renderer", true, true, nullptr, LogLevel::Info,
         "Ending: no photograph of level 5: nothing draws pictures here (no renderer, no GL context)"},
        {"no ending camera", false, false, &headless, LogLevel::Warning,
         "Ending: no photograph of level 5: its room has no ending camera with a target texture"},
        {"no target texture", true, false, &headless, LogLevel::Warning,
         "Ending: no photograph of level 5: its room has no ending camera with a target texture"},
    };
    // Four arbitrary bytes are enough, as the file is only compared byte for byte to show that no
    // ending replaced or emptied it.
    const std::vector<uint8_t> earlier = {1, 2, 3, 4};
    ASSERT_TRUE(File::WriteAllBytes(GameEendingUI::PhotoPath(5), earlier));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Camera* camera = nullptr;
        if (c.camera) {
            GameObject* go = GameObject::Create("Ending Camera", level->transform());
            go->SetActive(false);
            camera = go->AddComponent<Camera>();
            if (c.texture) camera->targetTexture = std::make_shared<RenderTexture>(640, 480);
        }
        // Set in each case, to null as well, so the camera of the case before does not stay in
        // use.
        level->EndingCamera = camera;
        Graphics::SetDevice(c.device);
        LogCapture log;
        GameEendingUI* ending = Open();
        // The device is taken back before the first assertion, because a failing ASSERT_NE leaves
        // the test at once and `headless` is a local that must not stay registered after it is
        // gone.
        Graphics::SetDevice(nullptr);
        ASSERT_NE(ending, nullptr);
        EXPECT_TRUE(ending->isShow);
        EXPECT_EQ(ending->DisplayUI->sprite, nullptr);
        std::vector<std::string> lines;
        for (const std::string& line : log.messages())
            if (line.find("photograph") != std::string::npos) lines.push_back(line);
        EXPECT_EQ(lines, (std::vector<std::string>{c.line}));
        // Besides the exact text, the opening may log nothing else at this level.
        EXPECT_EQ(log.messages(c.level).size(), 1u);
        EXPECT_EQ(File::ReadAllBytes(GameEendingUI::PhotoPath(5)), earlier);
        manager->HidePanel(UIName::GameEendingUI);
        // Time for the panel to go before the camera is destroyed and the next case opens the
        // screen again.
        Frames(70);
        if (camera) Object::Destroy(camera->gameObject());
    }
}

}  // namespace
}  // namespace th::test
