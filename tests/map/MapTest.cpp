/*
 * Plays the shipped map from a save and checks which zones open, which entrances show and whether
 * they lead into the right level. OpenMap or Revisit brings up a map, its refresh scrolls to a
 * newly opened zone, bursts the clouds there and then lets the entrances show, and the tests wait
 * on refreshing() before they read the result. The outcome depends on the player's finished
 * levels, current level and current zone, which the refresh itself updates. Revisit and the ending
 * screen therefore carry one visit's result into the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MapFixture.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "ui/GameEendingUI.h"

using namespace th;

namespace {

// Adds the two taps that lead from the map into a level: one on the entrance, which opens a card,
// and one on that card's start button. Both work on the current map pointer, which has to be
// renewed after each return to the map.
class MapTest : public test::MapFixture {
protected:
    // Taps level `id`'s entrance; its card opens.
    BigMapUI* TapEntrance(int32_t id) {
        map->entrances()
            .at(id)
            .goButton->transform()
            ->Find("Mapbutton")
            ->gameObject()
            ->GetComponent<Button>()
            ->onClick.Invoke();
        return map->BigMapUI.get();
    }
    // Presses the start button of the open card once it has grown in; level `id` starts.
    void StartOnCard(int32_t id) {
        BigMapUI* card = map->BigMapUI.get();
        // The card grows in over these frames, and its button is looked up under animatransform,
        // the card that is showing, so the same code serves every card type.
        Frames(30);
        ASSERT_TRUE(card->animatransform);
        Transform* start = card->animatransform->Find("StartButton");
        ASSERT_NE(start, nullptr);
        start->gameObject()->GetComponent<Button>()->onClick.Invoke();
        ASSERT_TRUE(RunUntil([id] { return InContent("Level" + std::to_string(id)); }));
    }
    void StartFromEntrance(int32_t id) {
        // Checking the card's level first makes a wrong entrance fail here and not as a timeout
        // while waiting for the level. As in any helper, a failed ASSERT does not stop the calling
        // test.
        ASSERT_EQ(TapEntrance(id)->guestLevelID(), id);
        StartOnCard(id);
    }
};

TEST_F(MapTest, TheScrollPositionOfATargetKeepsToBothEnds) {
    struct Case {
        float v, position;
    };
    // The scroll position is 1 - v held between 0 and 1, with 1 at the top. So 0.25 gives 0.75,
    // while -0.4 would give 1.4 and is cut to 1, and 1.8 would give -0.8 and is cut to 0.
    const Case cases[] = {{-0.4f, 1}, {0, 1}, {0.25f, 0.75f}, {0.5f, 0.5f}, {1, 0}, {1.8f, 0}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(MapManager::ScrollPositionFor(c.v), c.position) << c.v;
}

TEST_F(MapTest, TheShippedMapHasFourZonesUnderCloudsAndAHouseForEveryLevel) {
    OpenMap(SaveAfter({1, 2, 3}, 3, 1));
    ASSERT_TRUE(map->started());
    std::vector<int32_t> numbers;
    for (const auto& [number, zone] : map->zones()) {
        numbers.push_back(number);
        EXPECT_TRUE(zone.CloudEffect) << "zone " << number;
        // Zone 1 is the save's current zone and already open, so only the zones after it must
        // still have clouds.
        if (number > 1) {
            EXPECT_FALSE(zone.CloudEffect->clouds().empty()) << "zone " << number << " is still locked";
        }
    }
    EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 3, 4}));
    for (const LevelData& level : LevelManager::Instance().levelData().cfgData)
        EXPECT_TRUE(map->entrances().at(level.Level).goButton)
            << "level " << level.Level << " on " << level.MapNode;
}

TEST_F(MapTest, OnlyTheLevelsOpenedByAFinishedLevelAndNotFinishedThemselvesShowAndGrowIn) {
    OpenMap(SaveAfter({1, 2, 3}, 3, 1));  // level 3 opens zone 1, which is already open: a steady visit
    ASSERT_TRUE(RunUntil([this] { return !map->refreshing(); }, 5));
    // Levels 1 to 3 are finished, so their own entrances stay hidden and just the next one, 4, is
    // offered.
    EXPECT_EQ(Shown(), std::vector<int32_t>{4});
    Transform* four = map->entrances().at(4).goButton->transform();
    // Right after the refresh the entrance is still growing; 61 frames, a little over a second,
    // bring it to its full scale of 0.6.
    EXPECT_LT(four->localScale().x, 0.6f);
    Frames(61);
    EXPECT_FLOAT_EQ(four->localScale().x, 0.6f);
    EXPECT_EQ(States(), (std::vector<ECloudStatu>{ECloudStatu::EClearEnd, ECloudStatu::EFloat,
                                                  ECloudStatu::EFloat, ECloudStatu::EFloat}));
    // The entrance's icon is the one of its level's type (4 is a small level).
    Transform* button = four->Find("Mapbutton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->gameObject()->GetComponent<Image>()->sprite, map->GetLevelImg(1));
    EXPECT_NE(map->GetLevelImg(1), map->GetLevelImg(2));
    EXPECT_NE(map->GetLevelImg(3), map->GetLevelImg(2));
}

TEST_F(MapTest, AFinishedLevelOpensItsZoneOnceThenTheNextEntranceStartsTheNextLevel) {
    OpenMap(SaveAfter({1, 2, 3, 4, 5, 6}, 6, 1));  // level 6 opens zone 2
    ScrollRect* scroll = map->B_MapScroll.get();
    const float start = scroll->verticalNormalizedPosition();
    EXPECT_FLOAT_EQ(start, 1.0f) << "the map opens at its top, on zone 1";
    Frames(2);
    EXPECT_EQ(States(), (std::vector<ECloudStatu>{ECloudStatu::EClearEnd, ECloudStatu::Init,
                                                  ECloudStatu::EFloat, ECloudStatu::EFloat}))
        << "the other zones show their steady state; zone 2 waits for the scroll";
    EXPECT_TRUE(Shown().empty()) << "entrances wait for the opening";

    // Three seconds of scrolling down to zone 2, then its clouds burst.
    Frames(120);
    // About two of the three seconds have passed, so the position has left the top but the burst
    // has not been waited for yet.
    const float midway = scroll->verticalNormalizedPosition();
    EXPECT_LT(midway, start);
    ASSERT_TRUE(RunUntil([&] { return Clouds(2)->Statu == ECloudStatu::EClear; }, 90));
    RectTransform* content = scroll->content.get();
    // v is the zone's distance below the content's top edge as a share of the content's height.
    // With yMax 0, height 4000 and y -1000 it is 0.25, which ScrollPositionFor turns into 0.75.
    // Reading it from the live layout keeps the test free of fixed positions.
    const float y = content->InverseTransformPoint(map->zones().at(2).go->transform()->position()).y;
    const float v = (content->rect().yMax() - y) / content->rect().height;
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), MapManager::ScrollPositionFor(v), 1e-3f);
    // Counted when the burst begins, so that a smaller number later proves clouds are leaving
    // while the refresh still runs.
    const size_t covering = Clouds(2)->clouds().size();
    ASSERT_GT(covering, 0u);
    ASSERT_TRUE(RunUntil([&] { return Clouds(2)->clouds().size() < covering; }, 120))
        << "clouds leave one by one";
    ASSERT_TRUE(RunUntil([this] { return !map->refreshing(); }, 600));
    EXPECT_EQ(Clouds(2)->Statu, ECloudStatu::EClearEnd);
    EXPECT_TRUE(Clouds(2)->clouds().empty());
    // The refresh has moved the current zone from 1 to 2. That is why the second visit finds level
    // 6's zone already open and neither scrolls nor bursts again.
    EXPECT_EQ(Player().CurrentZone(), 2);
    EXPECT_EQ(Shown(), std::vector<int32_t>{7});

    // The next visit shows the same steady state without scrolling.
    Revisit();
    Frames(30);
    EXPECT_EQ(States(), (std::vector<ECloudStatu>{ECloudStatu::EClearEnd, ECloudStatu::EClearEnd,
                                                  ECloudStatu::EFloat, ECloudStatu::EFloat}));
    EXPECT_FLOAT_EQ(map->B_MapScroll->verticalNormalizedPosition(), 1.0f);
    EXPECT_EQ(Shown(), std::vector<int32_t>{7});

    // Level 7's entrance opens its card (a normal level), whose start button starts level 7.
    BigMapUI* card = TapEntrance(7);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->guestLevelID(), 7);
    ASSERT_TRUE(card->NormalUI->activeSelf());
    StartOnCard(7);
    EXPECT_EQ(Player().CurrentLevelId(), 7);
}

TEST_F(MapTest, AVisitAfterAnUnfinishedLevelTouchesNoCloudAndTheNextFinishedOneOpensAgain) {
    OpenMap(SaveAfter({1, 2, 3, 4, 5, 6}, 7, 2));  // left level 7 unfinished
    ASSERT_TRUE(RunUntil([this] { return !map->refreshing(); }, 30));
    // Level 7 is current but not in the finished list, so the refresh leaves all four zones at
    // Init and sets the current zone to 0, although the save said 2.
    EXPECT_EQ(States(), std::vector<ECloudStatu>(4, ECloudStatu::Init));
    EXPECT_EQ(Player().CurrentZone(), 0);
    EXPECT_EQ(Shown(), std::vector<int32_t>{7});

    // The current level is still 7, so adding it to the list is enough to make the next visit
    // count as one after a finished level. Its zone 2 differs from the stored 0, and so it is
    // opened again.
    Player().FinishLevels().push_back(7);  // level 7 (zone 2) finished after all
    Revisit();
    Frames(2);
    EXPECT_EQ(Clouds(2)->Statu, ECloudStatu::Init) << "zone 2 waits for its scroll";
    ASSERT_TRUE(RunUntil([this] { return !map->refreshing(); }, 900));
    EXPECT_EQ(Clouds(2)->Statu, ECloudStatu::EClearEnd);
    EXPECT_EQ(Player().CurrentZone(), 2);
    EXPECT_EQ(Shown(), std::vector<int32_t>{8});
}

TEST_F(MapTest, ALevelFinishedOnItsEndingScreenOpensItsZoneAndTheNextEntranceStartsTheNextLevel) {
    OpenMap(SaveAfter({1, 2, 3, 4, 5}, 5, 1));
    ASSERT_TRUE(RunUntil([this] { return !map->refreshing(); }, 30));
    ASSERT_EQ(Shown(), std::vector<int32_t>{6});
    StartFromEntrance(6);

    // Level 6 (which opens zone 2) tidied: its ending screen, as the level opens it at the end,
    // books the level and its "no thanks" button leaves for the map.
    UIManager::Instance->ShowPanel(UIName::GameEendingUI, {}, nullptr).Forget();
    BasePanel* ending = nullptr;
    // The panel can exist before it is shown, so both are awaited; the assignment inside the
    // condition leaves the panel in ending for the press below.
    ASSERT_TRUE(RunUntil(
        [&] { return (ending = UIManager::Instance->GetPanel(UIName::GameEendingUI)) && ending->isShow; }));
    Frames(60);
    // Kept only to compare addresses: the wait below must not take the earlier visit's manager for
    // the new one.
    MapManager* before = map;
    dynamic_cast<GameEendingUI*>(ending)->nothankBtn->onClick.Invoke();
    ASSERT_TRUE(RunUntil([before] {
        return InContent("Map") && MapManager::Instance && MapManager::Instance.get() != before;
    }));
    map = MapManager::Instance.get();
    // Comparing the whole list shows that level 6 was booked exactly once and in its place at the
    // end.
    EXPECT_EQ(Player().FinishLevels(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(Player().HasFinishLevel());

    // The map scrolls down to zone 2, whose clouds burst and vanish; then level 7's entrance shows.
    EXPECT_EQ(Clouds(2)->Statu, ECloudStatu::Init);
    EXPECT_TRUE(Shown().empty());
    ASSERT_TRUE(RunUntil([this] { return Clouds(2)->Statu == ECloudStatu::EClear; }, 240));
    EXPECT_LT(map->B_MapScroll->verticalNormalizedPosition(), 1.0f);
    ASSERT_TRUE(RunUntil([this] { return !map->refreshing(); }, 600));
    EXPECT_EQ(Clouds(2)->Statu, ECloudStatu::EClearEnd);
    EXPECT_TRUE(Clouds(2)->clouds().empty());
    EXPECT_EQ(Player().CurrentZone(), 2);
    EXPECT_EQ(Shown(), std::vector<int32_t>{7});
    // Starting level 7 from this second map closes the circle: the entrance shown after the
    // opening has to work, not just be visible.
    StartFromEntrance(7);
    EXPECT_EQ(Player().CurrentLevelId(), 7);
}

}  // namespace
