/*
 * Drives the home screen panel by events alone, with no home behind it. SetUp loads the panel from
 * its prefab and shows it, which is when it starts to listen. The tests send refreshes, new
 * furniture and money shortages, then count frames to check the two progress bars and the hint.
 * Timings are in frames, 60 to the second.
 */
#include <gtest/gtest.h>

#include "HomeFixture.h"
#include "config/GlobalFunc.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/scene/SceneFiles.h"
#include "platform/ui/Image.h"

using namespace th;

namespace {

// The shipped home screen panel, shown and listening to the home's events.
class HomeScreenTest : public test::HomeWorld {
protected:
    void SetUp() override {
        HomeWorld::SetUp();
        // Comes before the prefab is asked for by its path.
        SceneFiles::Install();
        GameObject* go = PrefabLibrary::Instantiate("UI/HomeUI/HomeUI");
        ASSERT_NE(go, nullptr);
        panel = go->GetComponent<HomUI>();
        ASSERT_NE(panel, nullptr);
        panel->Show({}, nullptr);
        Frames(1);
    }
    // The payload is matched by its exact type, so callers pass the very struct or enum the panel
    // expects.
    static void Send(GameEvent id, const std::any& payload) { GlobalFunc::N(id, payload); }
    Image* Back() const { return panel->ProgressBk.get(); }
    Image* Front() const { return panel->Progress.get(); }
    GameObject* Hint() const { return panel->CoinNotEnough->gameObject(); }

    HomUI* panel = nullptr;
};

TEST_F(HomeScreenTest, ARefreshSetsBothBarsAndTheZoneNumber) {
    Send(GameEvent::HomeUIRefresh, HomUI::UIData{2, 0.25f});
    EXPECT_EQ(Back()->fillAmount(), 0.25f);
    EXPECT_EQ(Front()->fillAmount(), 0.25f);
    EXPECT_EQ(panel->LevelTxt->text, "2");
    // Other payloads are ignored; a hidden panel no longer listens.
    Send(GameEvent::HomeUIRefresh, 3);
    EXPECT_EQ(panel->LevelTxt->text, "2");
    // The result of hiding is dropped, not awaited; the refresh sent right after shows that
    // listening ends at once.
    panel->Hide().Forget();
    Send(GameEvent::HomeUIRefresh, HomUI::UIData{4, 1.0f});
    EXPECT_EQ(panel->LevelTxt->text, "2");
}

TEST_F(HomeScreenTest, AFillThatEndsBelowANewerTargetChainsToItBeforeItsEndAction) {
    int ended = 0;
    // fillValue is the newest target, while the argument of FillProgress is the target of this one
    // fill. The panel compares the two when the fill ends.
    panel->fillValue = 0.4f;
    panel->FillProgress(0.4f, Back(), [&] { ++ended; });
    Frames(6);
    panel->fillValue = 0.6f;  // a second spot furnished meanwhile
    // The first fill takes 12 frames in all. It ends at 0.4, finds the newer target 0.6 and goes
    // on, so the end action has to wait for another 12.
    Frames(6);
    EXPECT_NEAR(Back()->fillAmount(), 0.4f, 1e-6f);
    EXPECT_EQ(ended, 0);
    Frames(12);
    EXPECT_NEAR(Back()->fillAmount(), 0.6f, 1e-6f);
    EXPECT_EQ(ended, 1);
    // Long after the last fill the count is still 1: chaining must not run the action a second
    // time.
    Frames(30);
    EXPECT_EQ(ended, 1);
}

TEST_F(HomeScreenTest, TwoSpotsFurnishedInQuickSuccessionEndOnTheLaterProgress) {
    // No home camera here: each sparkle lands at once and the front bar follows the back one.
    Send(GameEvent::HomeUINewFunitureSet, HomUI::AddPro{0.4f, nullptr});
    // The second event arrives while the first fill is still under way.
    Frames(3);
    Send(GameEvent::HomeUINewFunitureSet, HomUI::AddPro{0.6f, nullptr});
    Frames(60);
    EXPECT_NEAR(Back()->fillAmount(), 0.6f, 1e-6f);
    EXPECT_NEAR(Front()->fillAmount(), 0.6f, 1e-6f);
}

TEST_F(HomeScreenTest, TheShortOfMoneyHintShowsOnceForFourSeconds) {
    EXPECT_FALSE(Hint()->activeSelf());
    Send(GameEvent::CoinNotEnough, MoneyType::Star);
    EXPECT_TRUE(Hint()->activeSelf());
    EXPECT_EQ(panel->_textMoney->text, "Not Enough Stars!");
    // The hint opens from flat: its height is 0 in the frame it appears.
    EXPECT_EQ(panel->CoinNotEnough->localScale(), Vector3(1, 0, 1));
    Frames(60);
    Send(GameEvent::CoinNotEnough, MoneyType::Jem);  // dropped while the first shows
    EXPECT_EQ(panel->_textMoney->text, "Not Enough Stars!");
    // With the 60 frames above this makes 239, one short of four seconds; the next frame hides the
    // hint.
    Frames(179);
    EXPECT_TRUE(Hint()->activeSelf());
    Frames(1);
    EXPECT_FALSE(Hint()->activeSelf());
    // Once the first hint is gone a new one is accepted, with its own text.
    Send(GameEvent::CoinNotEnough, MoneyType::Jem);
    EXPECT_EQ(panel->_textMoney->text, "Not Enough Diamonds!");
}

}  // namespace
