#include <gtest/gtest.h>

#include <cmath>

#include "flow/BootFixture.h"
#include "home/HomeManager.h"
#include "home/HomeSaverManager.h"
#include "home/HomeUpgrade.h"
#include "ui/FunitureDisplay.h"
#include "ui/HomUI.h"

using namespace th;

namespace {

// The game booted into the shipped home and played by its buttons.
class HomeScenarioTest : public test::BootFixture {
protected:
    void BootWith(int32_t stars, int32_t diamonds, std::vector<int32_t> finished) {
        Data data;
        data.StarCount = stars;
        data.JemCount = diamonds;
        data.FinishLevels = std::move(finished);
        WriteSave(data);
        BootToHome();
        home = HomeManager::Instance.get();
        screen = dynamic_cast<HomUI*>(UIManager::Instance->GetPanel(UIName::HomeUI));
        ASSERT_NE(home, nullptr);
        ASSERT_NE(screen, nullptr);
    }
    HomeUpgrade* SpotOf(int32_t zone, size_t i) const { return home->zones().at(zone).LstHupd[i].get(); }
    // Pays the spot's stars through its button; the unlock flight over the home opens its chooser.
    void Unlock(HomeUpgrade* spot) {
        ASSERT_TRUE(spot->UpgradeButton->gameObject()->activeInHierarchy());
        spot->UpgradeButton->Press();
        ASSERT_EQ(spot->status(), EUpdStatus::unlocking);
        // The main panel's flight ends in Unlock; without that panel the flight is done here.
        if (!RunUntil([&] { return spot->status() == EUpdStatus::unlocked; }, 240)) {
            spot->Unlock();
            spot->HomeUpgradeClick();
        }
    }
    float Front() const { return screen->Progress->fillAmount(); }

    HomeManager* home = nullptr;
    HomUI* screen = nullptr;
};

TEST_F(HomeScenarioTest, StarsUnlockSpotsFurnitureFillsTheBarAndTheHomeMovesOn) {
    BootWith(7, 100, {1});
    EXPECT_EQ(screen->LevelTxt->text, "1");
    // The sofa (1 star of the zone's 6): unlocked with a star, then its teal variant for 15 diamonds.
    HomeUpgrade* sofa = SpotOf(1, 0);
    Unlock(sofa);
    EXPECT_EQ(Player().StarCount(), 6);
    // The unlocked spot opened the home's variant tray; its second card is the teal sofa.
    FunitureDisplay* tray = screen->FunitureDisplay.get();
    ASSERT_NE(tray, nullptr);
    ASSERT_TRUE(tray->gameObject()->activeSelf());
    EXPECT_EQ(tray->_homeUpgrade.get(), sofa);
    tray->items[1]->ChooseThisFuniture();
    EXPECT_EQ(Player().JemCount(), 85);
    EXPECT_EQ(sofa->status(), EUpdStatus::seted);
    // The back bar moves at once; the front one waits for the sparkle to reach the zone number.
    Frames(15);
    EXPECT_NEAR(screen->ProgressBk->fillAmount(), 1.0f / 6.0f, 1e-5f);
    EXPECT_EQ(Front(), 0.0f);
    EXPECT_TRUE(RunUntil([&] { return std::fabs(Front() - 1.0f / 6.0f) < 1e-5f; }, 600));
    EXPECT_EQ(home->HomeZone(), 1);
    // The next spot offers its button now.
    EXPECT_TRUE(SpotOf(1, 1)->UpgradeButton->gameObject()->activeSelf());

    // The rest of the living corner, each with its free standard piece.
    for (size_t i = 1; i < 4; ++i) {
        HomeUpgrade* spot = SpotOf(1, i);
        Unlock(spot);
        spot->ChangeFuniture(0);
        EXPECT_EQ(spot->status(), EUpdStatus::seted);
        Frames(2);
    }
    EXPECT_EQ(Player().StarCount(), 1);
    EXPECT_TRUE(RunUntil([&] { return home->HomeZone() == 2; }, 900));
    EXPECT_EQ(screen->LevelTxt->text, "2");
    EXPECT_EQ(Front(), 0.0f);
    EXPECT_FALSE(home->zones().at(2).TransLock->gameObject()->activeSelf());
    EXPECT_TRUE(SpotOf(2, 0)->UpgradeButton->gameObject()->activeSelf());

    // Leaving through the play button writes the home.
    screen->PlayBtn->Press();
    ASSERT_TRUE(RunUntil([] { return InContent("Level2"); }));
    JsonResult<HomeSaver> save =
        JsonUtility::FromJson<HomeSaver>(folder->Read("HomeSave_save.json").value_or(""));
    ASSERT_TRUE(save);
    EXPECT_EQ(save->HomeZone, 2);
    ASSERT_EQ(save->HomeUpgradeSavers.size(), 16u);
    EXPECT_EQ(save->HomeUpgradeSavers[0].CurrentFunitureId, 1);
    EXPECT_EQ(save->HomeUpgradeSavers[0].hasBuy, (std::vector<int32_t>{-1, 1}));
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(save->HomeUpgradeSavers[i].status, EUpdStatus::seted);
    EXPECT_EQ(save->HomeUpgradeSavers[4].status, EUpdStatus::locked);
}

TEST_F(HomeScenarioTest, ThePlayButtonGoesToTheNextLevelOrTheMap) {
    struct Case {
        std::vector<int32_t> finished;
        const char* goesTo;
    };
    const Case cases[] = {{{1, 2}, "Level3"}, {{1, 2, 3}, "Map"}, {{}, "Level1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goesTo);
        Restart(true);
        BootWith(0, 0, c.finished);
        screen->PlayBtn->Press();
        ASSERT_TRUE(RunUntil([&] { return InContent(c.goesTo); }));
        EXPECT_FALSE(LevelManager::Instance().Home);
        EXPECT_FALSE(UIManager::Instance->IsPanelShow(UIName::HomeUI));
    }
}

}  // namespace
