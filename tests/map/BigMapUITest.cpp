/*
 * Drives the big map's overlay through its clicks on a booted game and checks the cards, the
 * advertisement path and the tutorial bindings. A test first calls OpenMap with a save, which
 * boots the game and sets the fixture's map pointer; Card() and Cards() read through that pointer,
 * so neither works earlier. Clicks go through Press or straight to the overlay's methods, and
 * frames are then stepped until the animation or the change of level can be seen. The
 * advertisement test also has to wait in real time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "MapFixture.h"
#include "ads/AdsContr.h"
#include "guide/GuideBind.h"
#include "guide/GuideManager.h"
#include "map/BigMapUI.h"
#include "platform/core/Transform.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/ads/TestAdNetwork.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace th;

namespace {

// The map's overlay on the shipped map: the play button and the level card.
class BigMapUITest : public test::MapFixture {
protected:
    BigMapUI* Card() const { return map->BigMapUI.get(); }
    // Which of the minis, normal and VIP cards is active.
    std::vector<bool> Cards() const {
        return {Card()->MinisUI->activeSelf(), Card()->NormalUI->activeSelf(), Card()->VIPUI->activeSelf()};
    }
    // Invokes onClick directly, so neither layout nor hit testing takes part. A failed ASSERT
    // returns from this helper only; the calling test goes on.
    static void Press(GameObject* go) {
        ASSERT_NE(go, nullptr);
        go->GetComponent<Button>()->onClick.Invoke();
    }
    // Steps frames until `done` holds or `seconds` of real time went by: the ad network answers on
    // its own thread.
    static bool RunRealUntil(const std::function<bool()>& done, double seconds) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is tested before the clock, so one that came true during the last step
        // still counts as success.
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            Frames(1);
            // Stepped frames can run far faster than real time; the pause leaves the network's
            // thread room to answer between them.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // The VIP card of level 12 open, the one a rewarded advertisement starts.
    void OpenVipCard() {
        // With 1 to 11 finished, level 12 is the one left to play. Its entrance is tapped only
        // after the refresh, because entrances wait for the map's opening.
        OpenMap(SaveAfter({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 11, 3));
        ASSERT_TRUE(RunUntil([this] { return !map->refreshing(); }, 30));
        Press(map->entrances().at(12).goButton->transform()->Find("Mapbutton")->gameObject());
        ASSERT_TRUE(Card()->VIPUI->activeSelf());
        Frames(30);
    }
};

TEST_F(BigMapUITest, PlayOpensTheCardOfTheFirstUnfinishedLevelAndNothingOnceAllAreFinished) {
    OpenMap(SaveAfter({1, 2, 3, 4, 5}, 5, 1));
    ASSERT_NE(Card(), nullptr);
    Card()->PlayClick();
    EXPECT_EQ(Card()->guestLevelID(), 6);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(Cards(), (std::vector<bool>{false, true, false}));

    // The list is changed in place while the map stays open, so the second PlayClick must read the
    // finished levels at the moment of the click.
    Player().FinishLevels() = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    Card()->OnCloseGuestClick();
    Frames(30);
    EXPECT_FALSE(Card()->NormalUI->activeSelf()) << "the closed card shrinks away";
    EXPECT_FALSE(Card()->GusetUI->gameObject()->activeSelf());
    Card()->PlayClick();
    EXPECT_EQ(Card()->guestLevelID(), 6) << "nothing left to play: no card";
    EXPECT_EQ(Cards(), (std::vector<bool>{false, false, false}));
}

TEST_F(BigMapUITest, TheCardOfAVipLevelShowsAloneGrownOverTheDimmedMapWithTheLevelsTexts) {
    OpenMap(SaveAfter({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 11, 3));
    // Set right before the card opens, so that the false read further down comes from opening the
    // card and not from the save.
    Player().SetHasFinishLevel(true);
    const LevelData* twelve = LevelManager::Instance().levelData().getDataByLevel(12);
    ASSERT_NE(twelve, nullptr);
    ASSERT_EQ(twelve->levelType, 3);
    Card()->OpenGuestUI(12);
    Frames(30);
    EXPECT_EQ(Cards(), (std::vector<bool>{false, false, true}));
    EXPECT_FLOAT_EQ(Card()->VIPUI->transform()->localScale().x, 0.84f);
    EXPECT_FLOAT_EQ(Card()->GusetUI->color.a, 0.85f);
    EXPECT_FALSE(Player().HasFinishLevel());
    EXPECT_EQ(Player().CurrentLevelRewardCount(), twelve->RWDCount);
    EXPECT_EQ(Player().data.CurrentLevelADRewardCount, twelve->AdvRWDCount);
    // The text lists are indexed by card from 0: level type 3 is the third card, hence index 2
    // here and below.
    EXPECT_EQ(Card()->awadCountTexts.at(2)->text, std::to_string(twelve->RWDCount));
    EXPECT_EQ(Card()->titleTexts.at(2)->text, twelve->Title);
    EXPECT_EQ(Card()->guestName.at(2)->text, twelve->GuestName);
    // A VIP room opens by an advertisement: its card has the advertisement button only.
    EXPECT_EQ(Card()->VIPUI->transform()->Find("StartButton"), nullptr);
    EXPECT_NE(Card()->VIPUI->transform()->Find("AdButton"), nullptr);
}

TEST_F(BigMapUITest, TheAdvertisementButtonStartsTheLevelOnlyOnceTheRewardIsGranted) {
    OpenVipCard();
    auto* network = dynamic_cast<TestAdNetwork*>(Sdk::ads());
    ASSERT_NE(network, nullptr);
    // A copy of the current settings with one field changed, so the other settings keep their
    // values.
    TestAdSettings quick = network->settings();
    quick.rewardSeconds = 1.0f;
    network->SetSettings(quick);
    AdsContr* ads = AdsContr::INSTANCE.get();
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(RunRealUntil([ads] { return ads->RewardedAdsIsReady(); }, 20));

    Time::SetTimeScale(0.0f);  // the game stands still while the advertisement plays
    Press(Card()->VIPUI->transform()->Find("AdButton")->gameObject());
    // Thirty frames are half a second at 60 frames a second, half of the one-second reward time.
    // The time scale is 0, so the advertisement must run on unscaled time or the wait below would
    // never succeed.
    Frames(30);
    EXPECT_TRUE(InContent("Map")) << "half an advertisement starts nothing";
    EXPECT_TRUE(Card()->gameObject()->activeSelf());
    ASSERT_TRUE(RunRealUntil([] { return InContent("Level12"); }, 20));
    EXPECT_EQ(Player().CurrentLevelId(), 12);
    // The test never sets the scale back itself, so 1 here means the way into the level restored
    // it.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(BigMapUITest, TheAdvertisementButtonDoesNothingWithoutAnAdsController) {
    OpenVipCard();
    // The destroyed object gets one frame to go away; the ASSERT then makes sure AdClick really
    // meets an empty instance.
    Object::Destroy(AdsContr::INSTANCE->gameObject());
    Frames(1);
    ASSERT_FALSE(AdsContr::INSTANCE);
    Card()->AdClick();
    Frames(60);
    EXPECT_TRUE(InContent("Map"));
    EXPECT_TRUE(Card()->VIPUI->activeSelf());
    EXPECT_TRUE(map->gameObject()->activeSelf());
}

TEST_F(BigMapUITest, TheMapsButtonsAndEveryEntranceAreBoundForTheTutorial) {
    OpenMap(SaveAfter({1, 2, 3}, 3, 1));
    ASSERT_TRUE(RunUntil([this] { return !map->refreshing(); }, 30));
    GuideManager& guides = GuideManager::Instance();
    for (const char* key : {"MapHome", "MapPlay", "MapBook"}) {
        GameObject* bound = guides.GetGuideObj(key);
        ASSERT_NE(bound, nullptr) << key;
        EXPECT_EQ(bound->transform()->parent(), Card()->transform()) << key;
    }
    // Each entrance under "MapLevel" and its level number, seen through the map's camera.
    for (const auto& [id, entrance] : map->entrances()) {
        GameObject* button = entrance.goButton->transform()->Find("Mapbutton")->gameObject();
        EXPECT_EQ(guides.GetGuideObj("MapLevel" + std::to_string(id)), button) << id;
        EXPECT_EQ(button->GetComponent<GuideBind>()->BindCamera.get(), map->mainCamera.get()) << id;
    }
    // A tap on an entrance tells the tutorial which binding was tapped.
    std::vector<std::string> tapped;
    // The handler writes to the local vector by reference, so it has to be removed before this
    // test returns.
    GlobalFunc::A(GameEvent::GuideButtonClick, ActionGameEvent(this, "tapped", [&](const std::any& key) {
                      tapped.push_back(std::any_cast<std::string>(key));
                  }));
    Press(guides.GetGuideObj("MapLevel4"));
    Frames(2);
    EXPECT_EQ(tapped, std::vector<std::string>{"MapLevel4"});
    EXPECT_EQ(Card()->guestLevelID(), 4);
    // The card's start button is bound once its card has shown (level 4 is a small level).
    EXPECT_EQ(guides.GetGuideObj("MapStart1"),
              Card()->MinisUI->transform()->Find("StartButton")->gameObject());
    GlobalFunc::D(GameEvent::GuideButtonClick, ActionGameEvent(this, "tapped", nullptr));
}

}  // namespace
