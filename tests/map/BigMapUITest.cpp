#include <gtest/gtest.h>

#include <vector>

#include "MapFixture.h"
#include "map/BigMapUI.h"
#include "platform/core/Transform.h"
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
};

TEST_F(BigMapUITest, PlayOpensTheCardOfTheFirstUnfinishedLevelAndNothingOnceAllAreFinished) {
    OpenMap(SaveAfter({1, 2, 3, 4, 5}, 5, 1));
    ASSERT_NE(Card(), nullptr);
    Card()->PlayClick();
    EXPECT_EQ(Card()->guestLevelID(), 6);
    EXPECT_EQ(Cards(), (std::vector<bool>{false, true, false}));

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
    EXPECT_EQ(Card()->awadCountTexts.at(2)->text, std::to_string(twelve->RWDCount));
    EXPECT_EQ(Card()->titleTexts.at(2)->text, twelve->Title);
    EXPECT_EQ(Card()->guestName.at(2)->text, twelve->GuestName);
    // A VIP room opens by an advertisement: its card has the advertisement button only.
    EXPECT_EQ(Card()->VIPUI->transform()->Find("StartButton"), nullptr);
    EXPECT_NE(Card()->VIPUI->transform()->Find("AdButton"), nullptr);
}

}  // namespace
