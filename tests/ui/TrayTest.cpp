/*
 * Drives the furniture tray through its three sources of options: a level slot, a wall brush and a
 * home spot. It checks which cards appear, what a choice costs and where the choice is stored. The
 * fixture builds each source in code and opens it on a tray: the level HUD's own for slots and
 * brushes, a freshly instantiated template for home spots. A tap on a card then flows back into
 * the source's saver and the wallet counts held by the data manager. The advertisement tests swap
 * in a fake controller, which has to be registered before the tray is opened.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LevelWorld.h"
#include "data/WalletAds.h"
#include "home/BrushButton.h"
#include "home/BrushManager.h"
#include "home/HomeUpgrade.h"
#include "level/play/CurrentLevelFunitureManager.h"
#include "platform/render/ProceduralSprites.h"
#include "ui/FunitureButton.h"

namespace th::test {

// An ads controller as the wallet sees it: ready or not, recording what it was asked to show.
class FakeAds : public WalletAds {
public:
    bool ready = false;
    std::vector<int32_t> shown;
    bool RewardedAdsIsReady() const override { return ready; }
    void ShowRewardedAd(int32_t rewardType, std::function<void()> act) override {
        shown.push_back(rewardType);
        // The reward callback runs inside the call, so a test can read the new diamond count right
        // after the tap without stepping frames.
        act();  // watched to the end
    }
};

namespace {

class TrayTest : public LevelWorld<EngineFixture> {
protected:
    void TearDown() override {
        // The fake is a member of this fixture, so its registration is withdrawn while the object
        // still exists. This also runs for tests that never registered it.
        WalletAds::Clear(&ads);
        LevelWorld<EngineFixture>::TearDown();
    }
    FunitureDisplay* Tray() const { return hud->DisplayUI.get(); }
    // Which cards show, and the option each shows.
    static std::vector<int> Shown(const FunitureDisplay& tray) {
        // The result has one entry per card in tray order, with -1 for a card that is switched
        // off. Three variants on four cards read as {0, 1, 2, -1}.
        std::vector<int> shown;
        for (const Ptr<FunitureDisplayItem>& card : tray.items)
            shown.push_back(card->gameObject()->activeSelf() ? card->currentid : -1);
        return shown;
    }
    static std::shared_ptr<Sprite> Picture(const char* key) { return ProceduralSprites::Get(key, 96); }

    // A level slot with `prices` as its variants (all diamonds), and its floating button.
    CurrentLevelFunitureManager* Slot(const std::vector<int32_t>& prices) {
        GameObject* go = GameObject::Create("Slot");
        // The object stays inactive until its variants and button are in place, so activation at
        // the end meets a complete slot. Spot() follows the same order.
        go->SetActive(false);
        auto* slot = go->AddComponent<CurrentLevelFunitureManager>();
        for (size_t i = 0; i < prices.size(); ++i) {
            FunitureConfig config;
            config.obj = GameObject::Create("Variant" + std::to_string(i), go->transform());
            // Pictures alternate, star for even and box for odd, so a card showing its neighbour's
            // picture would be noticed.
            config.Pic = Picture(i % 2 ? "box" : "star");
            config.Count = prices[i];
            slot->configs.push_back(config);
        }
        // The button is kept in the fixture for the test to press; a second call to Slot()
        // replaces it.
        button = GameObject::Create("SlotButton", go->transform())->AddComponent<FunitureButton>();
        button->gameObject()->AddComponent<Image>();
        button->manager = slot;
        slot->Button = button;
        go->SetActive(true);
        return slot;
    }
    // A home spot with four variants, the third not offered.
    HomeUpgrade* Spot() {
        GameObject* go = GameObject::Create("Sofa");
        go->SetActive(false);
        auto* spot = go->AddComponent<HomeUpgrade>();
        for (int i = 0; i < 4; ++i) {
            HomeUpgradeConfig config(GameObject::Create("Sofa" + std::to_string(i), go->transform()));
            config.displaySpirte = Picture("star");
            // Prices run 0, 10, 20, 30, so the first variant is free.
            config.Count = 10 * i;
            config.DisplayThisItem = i != 2;
            spot->_configs.push_back(config);
        }
        // The spot gets a pointer to the fixture's saver and does not own it, so the saver must
        // outlive the spot's use in the test.
        spot->Saver = &spotSaver;
        go->SetActive(true);
        return spot;
    }
    // The home's tray: the shipped template, opened closed.
    FunitureDisplay* HomeTray() {
        // Returns null when the template cannot be instantiated, which a caller has to check
        // before using the tray.
        GameObject* go = PrefabLibrary::Instantiate("UI/Common/FunitureDisplay");
        return go ? go->GetComponent<FunitureDisplay>() : nullptr;
    }

    FakeAds ads;
    FunitureButton* button = nullptr;
    HomeUpgradeSaver spotSaver{3};
};

TEST_F(TrayTest, ASlotShowsACardPerVariantAndTheChoiceGoesToTheSlot) {
    CurrentLevelFunitureManager* slot = Slot({0, 30, 50});
    // Variant 0 starts out both bought and current, which is why its card carries the chosen
    // marker when the tray opens.
    slot->ManagerSaver.HasBuy = {0};
    slot->ManagerSaver.CurrentId = 0;
    // The level is switched on first so that opening the tray can be seen to switch it off, and
    // choosing a card to switch it on again.
    level->SetEnabled(true);
    button->Onclick();
    EXPECT_TRUE(Tray()->gameObject()->activeSelf());
    EXPECT_FALSE(level->enabled());  // touches on the tray do not reach the room
    EXPECT_EQ(Shown(*Tray()), (std::vector<int>{0, 1, 2, -1}));
    EXPECT_EQ(Tray()->curentBtn.get(), button);
    EXPECT_FALSE(Tray()->B_BtnADDiamond->activeSelf());
    EXPECT_TRUE(Tray()->items[0]->setChoose->activeSelf());
    EXPECT_EQ(Tray()->items[1]->img->sprite, slot->configs[1].Pic);

    // Variant 1 costs 30, so 100 diamonds become 70 once it is chosen.
    game->DataManager->SetJemCount(100);
    Tray()->items[1]->Btn()->GetComponent<Button>()->Press();  // wired from the template
    EXPECT_FALSE(Tray()->gameObject()->activeSelf());
    EXPECT_TRUE(level->enabled());
    EXPECT_EQ(slot->ManagerSaver.CurrentId, 1);
    EXPECT_EQ(game->DataManager->JemCount(), 70);
    level->SetEnabled(false);
}

TEST_F(TrayTest, ASlotWithOneVariantTakesItAtOnce) {
    CurrentLevelFunitureManager* slot = Slot({0});
    level->SetEnabled(true);
    button->Onclick();
    EXPECT_FALSE(Tray()->gameObject()->activeSelf());
    EXPECT_TRUE(level->enabled());
    EXPECT_EQ(slot->ManagerSaver.CurrentId, 0);
    // activeSelf reads the card's own flag and ignores its parents, so it can be true although the
    // tray itself is closed.
    EXPECT_TRUE(Tray()->items[0]->gameObject()->activeSelf());
    level->SetEnabled(false);
}

TEST_F(TrayTest, ABrushShowsItsPaintsAndTheChoiceGoesToTheBrush) {
    GameObject* go = GameObject::Create("Wall");
    auto* brush = go->AddComponent<BrushManager>();
    for (int i = 0; i < 2; ++i) {
        BrushConfig paint;
        paint.Pic = Picture("circle");
        // The paints cost 0 and 5 stars; choosing the second with 9 stars in hand leaves 4.
        paint.Count = 5 * i;
        paint.Type = MoneyType::Star;
        brush->configs.push_back(paint);
    }
    auto* brushButton = go->AddComponent<BrushButton>();
    Tray()->Display(brush, brushButton);
    EXPECT_EQ(Shown(*Tray()), (std::vector<int>{0, 1, -1, -1}));
    // The tray was given a brush button here, and the slot button field stays null.
    EXPECT_EQ(Tray()->curentBtn.get(), nullptr);
    EXPECT_TRUE(Tray()->items[1]->StarImg->activeSelf());
    game->DataManager->SetStarCount(9);
    // Calls the card's handler directly; the route through the template's button is covered by the
    // slot test.
    Tray()->items[1]->ChooseThisFuniture();
    EXPECT_EQ(brush->ManagerSaver.CurrentId, 1);
    EXPECT_EQ(game->DataManager->StarCount(), 4);
}

TEST_F(TrayTest, AHomeSpotLeavesTheCardsOfHiddenVariantsOutAndTellsTheTutorial) {
    std::vector<std::string> guide;
    // The listener writes to a local vector and expects a string payload; any other payload type
    // would make the cast throw.
    game->GameEventManager->StartListening(GameEvent::GuideUIShow,
                                           ActionGameEvent(this, "guide", [&](const std::any& p) {
                                               guide.push_back(std::any_cast<std::string>(p));
                                           }));
    FunitureDisplay* tray = HomeTray();
    ASSERT_NE(tray, nullptr);
    HomeUpgrade* spot = Spot();
    tray->Display(spot);
    Frames(1);
    // A hidden variant leaves a gap and the later ones do not move up: card 3 still shows option
    // 3, so a card's position keeps matching the variant's index.
    EXPECT_EQ(Shown(*tray), (std::vector<int>{0, 1, -1, 3}));
    EXPECT_TRUE(tray->B_BtnADDiamond->activeSelf());
    // Opening the tray raises exactly one tutorial event, and its text ends in the name of the
    // spot's object, "Sofa".
    EXPECT_EQ(guide, (std::vector<std::string>{"FChooseSofa"}));
    EXPECT_EQ(tray->_homeUpgrade.get(), spot);
}

TEST_F(TrayTest, PriceWidgetsFollowPriceCurrencyAndOwnership) {
    struct Row {
        const char* what;
        int32_t count;
        MoneyType type;
        bool select;
        bool hasBuy;
        // marker, price group, labels, diamond, ticket, star, advertisement
        std::vector<bool> shown;
    };
    const std::vector<Row> rows = {
        {"bought and current: only the marker",
         30,
         MoneyType::Jem,
         true,
         true,
         {true, false, false, false, false, false, false}},
        {"bought, not current: nothing",
         30,
         MoneyType::Jem,
         false,
         true,
         {false, false, false, false, false, false, false}},
        {"free: no price",
         0,
         MoneyType::Star,
         false,
         false,
         {false, false, false, false, false, false, false}},
        {"30 stars", 30, MoneyType::Star, false, false, {false, true, true, false, false, true, false}},
        {"12 diamonds, current",
         12,
         MoneyType::Jem,
         true,
         false,
         {true, true, true, true, false, false, false}},
        {"3 tickets", 3, MoneyType::Ticks, false, false, {false, true, true, false, true, false, false}},
        {"an advertisement", 1, MoneyType::AD, false, false, {false, true, true, false, false, false, true}},
    };
    // One card is reused for the whole table, so each row also proves that icons left on by the
    // row before are switched off. After "30 stars", for example, the diamond row must hide the
    // star.
    FunitureDisplayItem& card = *Tray()->items[0];
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        card.disPlay(row.count, row.type, row.select, row.hasBuy);
        std::vector<bool> shown = {card.setChoose->activeSelf(),
                                   card.NotBuy->activeSelf(),
                                   card._JemCount->gameObject()->activeSelf(),
                                   card.JemImg->activeSelf(),
                                   card.TicksImg->activeSelf(),
                                   card.StarImg->activeSelf(),
                                   card.ADImg->activeSelf()};
        EXPECT_EQ(shown, row.shown);
        // The second price label follows the first in both visibility and text. The texts are
        // compared just for rows that show a price.
        EXPECT_EQ(card._AdJemCount->gameObject()->activeSelf(), row.shown[2]);
        if (row.shown[2]) {
            EXPECT_EQ(card._JemCount->text, std::to_string(row.count));
            EXPECT_EQ(card._AdJemCount->text, std::to_string(row.count));
        }
        // The currency is recorded even when the price is hidden, as in the bought and free rows.
        EXPECT_EQ(card.MoneyTypetype, row.type);
    }
    // An unknown currency leaves the icons as they were.
    card.disPlay(5, static_cast<MoneyType>(9), false, false);
    // This relies on the table ending with the advertisement row, which left that icon on;
    // reordering the rows would change what is expected here.
    EXPECT_TRUE(card.ADImg->activeSelf());
}

TEST_F(TrayTest, OneAdvertisementPollAtATimeAndTheDiamondComesBackAfterElevenSeconds) {
    WalletAds::SetCurrent(&ads);  // an ads controller with nothing ready
    FunitureDisplay* tray = HomeTray();
    HomeUpgrade* spot = Spot();
    tray->Display(spot);
    ASSERT_TRUE(tray->_taskCheckAd.valid());
    // A copy of the task keeps hold of the first poll. Comparing state() with it later tells
    // whether the tray still runs that poll or has started another.
    Task<void> first = tray->_taskCheckAd;
    EXPECT_TRUE(tray->B_AD->activeSelf());
    EXPECT_FALSE(tray->B_Diamond->activeSelf());
    Frames(120);
    tray->SetAcitveFuniture(0);
    tray->Display(spot);  // opened again while the poll runs: no second poll
    EXPECT_EQ(tray->_taskCheckAd.state(), first.state());
    Frames(30);
    EXPECT_LT(tray->B_AD->transform()->localEulerAngles().z, 359.0f);  // it spins
    tray->OnAdDiamond();                                               // nothing ready: the tap does nothing
    EXPECT_TRUE(ads.shown.empty());

    // At 60 frames a second, 120 + 30 + 500 frames make about 10.8 seconds, just short of the
    // eleventh wait. The 80 frames after the next check bring it to about 12.2 seconds, past the
    // end of the poll. Changing an earlier frame count shifts both checks.
    Frames(60 * 8 + 20);  // ten seconds in
    EXPECT_TRUE(tray->B_AD->activeSelf());
    Frames(60 * 1 + 20);  // eleven waits of a second
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_FALSE(tray->B_AD->activeSelf());
    EXPECT_TRUE(tray->B_Diamond->activeSelf());
    // Done: the next opening may poll again.
    tray->Display(spot);
    // The fake is still not ready, so reopening after the first poll has finished starts a new one
    // with a different state.
    EXPECT_NE(tray->_taskCheckAd.state(), first.state());
}

TEST_F(TrayTest, AWatchedAdvertisementGivesFifteenDiamonds) {
    ads.ready = true;
    WalletAds::SetCurrent(&ads);
    FunitureDisplay* tray = HomeTray();
    tray->Display(Spot());
    EXPECT_FALSE(tray->B_AD->activeSelf());  // ready: no waiting
    // Starting from 4 makes the reward visible as a sum: 4 + 15 = 19.
    game->DataManager->SetJemCount(4);
    tray->B_BtnADDiamond->GetComponent<Button>()->Press();
    EXPECT_EQ(game->DataManager->JemCount(), 19);
    EXPECT_EQ(ads.shown, (std::vector<int32_t>{WalletAds::kRewardGetSkin}));
    // Still ready after it: no waiting icon.
    EXPECT_FALSE(tray->B_AD->activeSelf());
    // With nothing ready the tap must neither show an advertisement nor pay, so the count stays at
    // 19.
    ads.ready = false;
    tray->OnAdDiamond();
    EXPECT_EQ(game->DataManager->JemCount(), 19);
}

TEST_F(TrayTest, SlotButtonsLeanTwentyFiveDegreesAndShowTheirFinishedLook) {
    CurrentLevelFunitureManager* slot = Slot({0, 0});
    (void)slot;
    // The starting tilts lie below, above and on the negative side of 25, which shows that the
    // tilt is set outright and not added: 70 ends at 25, not 95.
    for (Vector3 start : {Vector3(0, 0, 0), Vector3(70, 30, 10), Vector3(-40, 200, 0)}) {
        GameObject* go = GameObject::Create("Button");
        // The angles are set before the button component is added, so the component meets them as
        // its starting rotation.
        go->transform()->SetLocalEulerAngles(start);
        auto* b = go->AddComponent<FunitureButton>();
        go->AddComponent<Image>();
        Frames(1);
        EXPECT_NEAR(go->transform()->localEulerAngles().x, 25.0f, 1e-3f);
        EXPECT_NEAR(b->baseRotate.x, 25.0f, 1e-3f);
        auto finished = Picture("tick");
        b->_Finishsprite = finished;
        b->ShowFinish();
        EXPECT_EQ(go->GetComponent<Image>()->sprite, finished);
    }
}

}  // namespace
}  // namespace th::test
