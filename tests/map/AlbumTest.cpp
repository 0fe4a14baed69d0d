/*
 * Boots the map with a prepared save, opens the album through the map's button and checks its
 * pages, replays and scrolling. A test writes photographs and save data first, because the pages
 * are built from them when the album opens, and OpenAlbum must succeed before Pages or the album
 * pointer is used. Pages follow the order in which levels were finished, whereas stars are looked
 * up by level number. A replay changes the player's data, writes the save and loads the level, so
 * these tests look at the data, the panels and the loaded scenes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapFixture.h"
#include "map/AccomplishmentItem.h"
#include "map/AccomplishmentUI.h"
#include "map/BigMapUI.h"
#include "platform/core/Transform.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/Sprite.h"
#include "platform/storage/File.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "ui/GameEendingUI.h"

using namespace th;

namespace {

// The album on the shipped map of a booted game: its pages, its replay button and its close button.
class AlbumTest : public test::MapFixture {
protected:
    // A photograph of `width` x `height` in one colour, where the ending screen keeps them.
    static void WritePhoto(int32_t level, int width, int height) {
        // The size is chosen by the caller so that a test can recognise the photograph by its
        // texture's dimensions.
        Texture2D photo(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                photo.SetPixel(x, y, Color(0.8f, 0.5f, 0.3f, 1.0f));
        ASSERT_TRUE(
            File::WriteAllBytes(GameEendingUI::PhotoPath(level), ImageConversion::EncodeToPNG(photo)));
    }
    // The map's album button, pressed; true once the album is up.
    bool OpenAlbum() {
        Press(map->BigMapUI->transform()->Find("BookButton"));
        // The panel may appear some frames after the press, so the pointer is fetched anew on each
        // poll. A return of false can leave it null.
        return RunUntil([this] { return (album = Album()) && album->isShow; });
    }
    static AccomplishmentUI* Album() {
        // Null while the panel does not exist, which the polling in OpenAlbum relies on.
        return dynamic_cast<AccomplishmentUI*>(UIManager::Instance->GetPanel(UIName::AccomplishmentUI));
    }
    static void Press(Transform* t) {
        ASSERT_NE(t, nullptr);
        // Invokes the click handler directly, without going through input. It therefore does not
        // prove that a button is visible or reachable, and the tests check that separately.
        t->gameObject()->GetComponent<Button>()->onClick.Invoke();
    }
    // The pages on show, in the order the album lays them out.
    std::vector<AccomplishmentItem*> Pages() const {
        std::vector<AccomplishmentItem*> pages;
        // Walks the siblings of the item the album holds, itself included. Inactive ones are
        // skipped, so an unused page or a hidden template is not counted.
        for (Transform* child : album->Item->transform()->parent()->children())
            if (child->gameObject()->activeSelf())
                pages.push_back(child->gameObject()->GetComponent<AccomplishmentItem>());
        return pages;
    }
    static int StarsShown(const AccomplishmentItem& page) {
        int shown = 0;
        for (const Ptr<Image>& star : page.Stars)
            shown += star->gameObject()->activeSelf() ? 1 : 0;
        return shown;
    }
    static Data Finished(std::vector<int32_t> levels, std::vector<int32_t> stars) {
        Data data = SaveAfter(std::move(levels), 3, 1);
        data.LevelStarCount = std::move(stars);
        // Star counts are indexed by level number, so entry 0 belongs to no level in these tests.
        // Padding to 20 gives unlisted levels zero stars, and an empty list means none anywhere.
        data.LevelStarCount.resize(20, 0);
        return data;
    }
    AccomplishmentUI* album = nullptr;
};

TEST_F(AlbumTest, APageForEveryFinishedRoomInOrderWithItsPhotographStarsAndPriceAndNewOnesLater) {
    WritePhoto(3, 480, 360);
    // The file exists but is no image, which tests a failed decode separately from the missing
    // file of level 2.
    ASSERT_TRUE(File::WriteAllText(GameEendingUI::PhotoPath(1), "not a picture"));  // level 2 has none
    // Levels were finished in the order 3, 1, 2, while the stars read by number: level 1 has 2,
    // level 2 has 1 and level 3 has 3.
    OpenMap(Finished({3, 1, 2}, {0, 2, 1, 3}));
    // Created before the album opens, since the photographs are read during opening.
    LogCapture log;
    ASSERT_TRUE(OpenAlbum());
    EXPECT_FALSE(map->gameObject()->activeSelf()) << "the map takes no input under the album";

    std::vector<AccomplishmentItem*> pages = Pages();
    ASSERT_EQ(pages.size(), 3u);
    struct Expected {
        int32_t level;
        int stars;
        const char* price;
    };
    // Rows follow the finishing order, so the first page is level 3 with its three stars and a
    // price of 15.
    const Expected expected[] = {{3, 3, "15"}, {1, 2, "10"}, {2, 1, "10"}};
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(pages[k]->CurentLevel, expected[k].level);
        EXPECT_EQ(StarsShown(*pages[k]), expected[k].stars);
        EXPECT_EQ(pages[k]->CoastText->text, expected[k].price);
        EXPECT_EQ(pages[k]->TitleText->text,
                  LevelManager::Instance().levelData().getDataByLevel(expected[k].level)->Title);
    }
    // Level 3's photograph is its picture; level 1's does not decode and level 2 has none: both
    // show the stand-in picture.
    ASSERT_NE(pages[0]->LevelImg->sprite, nullptr);
    EXPECT_EQ(pages[0]->LevelImg->sprite->texture()->width(), 480);
    EXPECT_EQ(pages[0]->LevelImg->sprite->texture()->height(), 360);
    EXPECT_EQ(pages[0]->LevelImg->sprite->pivot(), Vector2(0.5f, 0.5f));
    // Without this check, two null sprites would compare equal below and hide a missing picture.
    ASSERT_NE(pages[1]->Placeholder, nullptr);
    EXPECT_EQ(pages[1]->LevelImg->sprite, pages[1]->Placeholder);
    EXPECT_EQ(pages[2]->LevelImg->sprite, pages[2]->Placeholder);
    EXPECT_TRUE(log.Contains("Album: the photograph of level 1 cannot be read"));

    // Closing gives the map back; two more rooms finished show up at the next opening, in order.
    Press(album->transform()->Find("Footer")->Find("Close"));
    EXPECT_FALSE(album->gameObject()->activeSelf());
    EXPECT_TRUE(map->gameObject()->activeSelf());
    // The live data is changed while the album is closed, so the next opening has to notice the
    // new levels itself.
    Player().FinishLevels().push_back(4);
    Player().FinishLevels().push_back(5);
    ASSERT_TRUE(OpenAlbum());
    // The earlier list knows nothing of the added pages, so it is collected again.
    pages = Pages();
    std::vector<int32_t> levels;
    for (AccomplishmentItem* page : pages)
        levels.push_back(page->CurentLevel);
    // The first three pages keep their places and are not duplicated by the second opening.
    EXPECT_EQ(levels, (std::vector<int32_t>{3, 1, 2, 4, 5}));
    EXPECT_EQ(pages[3]->CoastText->text, "15");
    EXPECT_EQ(pages[4]->CoastText->text, "20");
}

TEST_F(AlbumTest, AReplayPaysItsPriceClearsTheRoomsStarsAndStartsIt) {
    Data data = Finished({1, 2, 3}, {0, 3, 2, 3});
    data.JemCount = 40;
    OpenMap(data);
    ASSERT_TRUE(OpenAlbum());
    // Index 1 is the second finished level, here level 2, whose replay costs 10.
    AccomplishmentItem* two = Pages().at(1);
    ASSERT_EQ(two->CurentLevel, 2);
    Press(two->RestartButton->transform());
    // The price is taken once: 40 - 10 = 30.
    EXPECT_EQ(Player().JemCount(), 30);
    EXPECT_EQ(Player().LevelStarCount()[2], 0);
    EXPECT_EQ(Player().LevelStarCount()[1], 3) << "other rooms keep their stars";
    EXPECT_EQ(Player().CurrentLevelId(), 2);
    // Choosing the level again makes it current and unfinished.
    EXPECT_FALSE(Player().HasFinishLevel());
    EXPECT_FALSE(album->gameObject()->activeSelf());
    // Loading takes several frames, so the level is waited for, not expected at once.
    ASSERT_TRUE(RunUntil([] { return InContent("Level2"); }));
    // The replay was written to the save.
    JsonResult<Data> saved = DataManager::ParseData(*folder->Read("Data_save.json"));
    ASSERT_TRUE(saved);
    // Read back from the stored file, so a payment made only in memory would fail here.
    EXPECT_EQ(saved->JemCount, 30);
    EXPECT_EQ(saved->LevelStarCount[2], 0);
}

TEST_F(AlbumTest, AReplayShortOfDiamondsPaysNothingAndTheMapSaysSoOverTheAlbum) {
    Data data = Finished({1, 2, 3}, {0, 3, 2, 3});
    // Twelve is short of the 15 that level 3 costs, but would cover a price of 10.
    data.JemCount = 12;
    OpenMap(data);
    ASSERT_TRUE(OpenAlbum());
    Transform* hint = map->BigMapUI->CoinNotEnough.get();
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->gameObject()->activeSelf());
    // The hint draws through the UI camera, nearer than every panel.
    Canvas* canvas = hint->gameObject()->GetComponentInParent<Canvas>(true)->rootCanvas();
    EXPECT_EQ(canvas->worldCamera.get(), UIManager::Instance->UCamera());
    EXPECT_LT(canvas->planeDistance, static_cast<float>(album->panelType));
    EXPECT_TRUE(Canvas::IsAbove(canvas, album->Canvas.get()));

    AccomplishmentItem* three = Pages().at(2);  // 15 diamonds
    Press(three->RestartButton->transform());
    // Both presses come within one frame, before the hint has started to grow.
    Press(three->RestartButton->transform());  // a second tap while the hint shows: one hint
    EXPECT_EQ(Player().JemCount(), 12);
    EXPECT_EQ(Player().LevelStarCount()[3], 3);
    EXPECT_TRUE(album->gameObject()->activeSelf());
    EXPECT_TRUE(hint->gameObject()->activeSelf());
    EXPECT_EQ(hint->GetComponentInChildren<Text>(true)->text, "Not Enough Diamonds!");
    EXPECT_FLOAT_EQ(hint->localScale().y, 0.0f) << "it grows in from flat";
    Frames(31);
    // The growth takes about half a second, so 31 frames are enough to see it at full height.
    EXPECT_FLOAT_EQ(hint->localScale().y, 1.0f);
    Frames(200);
    // 231 frames have passed, just under the 240 that 4 seconds take at 60 frames a second. The
    // next 15 bring the total to 246, past that limit.
    EXPECT_TRUE(hint->gameObject()->activeSelf());
    Frames(15);  // 4 s of unscaled time after it showed
    EXPECT_FALSE(hint->gameObject()->activeSelf());
    // Gives a wrongly started load time to show before its absence is checked.
    Frames(30);
    EXPECT_FALSE(InContent("Level3"));
    EXPECT_FALSE(SceneManager::GetSceneByName("Level3").isLoaded());
}

TEST_F(AlbumTest, ARoomTheAlbumHasNoPriceForShowsWithoutAReplay) {
    // Level 40 was finished under an older level table; the album keeps its page but offers no replay.
    Data data = Finished({1, 2, 3, 40}, {0, 1, 1, 1});
    // More than enough for a known price, so a refusal cannot be put down to a lack of diamonds.
    data.JemCount = 500;
    OpenMap(data);
    LogCapture log;
    ASSERT_TRUE(OpenAlbum());
    AccomplishmentItem* page = Pages().at(3);
    EXPECT_EQ(page->CurentLevel, 40);
    // A cost of -1 marks a level without a price. It must not be paid as a number, which would
    // raise 500 to 501.
    EXPECT_EQ(page->CurrentCost, -1);
    EXPECT_EQ(page->CoastText->text, "");
    EXPECT_EQ(page->TitleText->text, "Level 40");
    // Level 40 lies beyond the 20 star entries, so the page has to show none without reading past
    // the end.
    EXPECT_EQ(StarsShown(*page), 0);
    EXPECT_FALSE(page->RestartButton->gameObject()->activeSelf());
    EXPECT_TRUE(log.Contains("Album: no replay price for level 40"));
    // The button is hidden, so the handler is called directly to prove that it refuses on its own
    // as well.
    page->ClickRestart();
    EXPECT_EQ(Player().JemCount(), 500) << "nothing to pay, nothing started";
    EXPECT_TRUE(album->gameObject()->activeSelf());
}

TEST_F(AlbumTest, EveryRoomOfTheTownCanBeScrolledIntoView) {
    OpenMap(Finished({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {}));
    ASSERT_TRUE(OpenAlbum());
    ASSERT_EQ(Pages().size(), 12u);
    auto* scroll = album->transform()->Find("Pages")->gameObject()->GetComponent<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    RectTransform* view = scroll->viewRect();
    // Inside the view from top to bottom, in the view's own space.
    auto inView = [view](AccomplishmentItem* page) {
        const auto corners = page->GetComponent<RectTransform>()->worldCorners();
        const Rect box = view->rect();
        // Corners 0 and 2 are diagonally opposite, so together they give the page's lowest and
        // highest point.
        for (const Vector3& corner : {corners[0], corners[2]}) {
            const Vector3 local = view->InverseTransformPoint(corner);
            // Half a unit of tolerance absorbs rounding at the edges. Only the height is tested
            // because the list scrolls vertically.
            if (local.y < box.yMin() - 0.5f || local.y > box.yMax() + 0.5f) return false;
        }
        return true;
    };
    // The layout needs frames to settle before the corners mean anything.
    Frames(2);
    EXPECT_TRUE(inView(Pages().front()));
    // Shows that twelve pages do not fit at once, without which the scrolling below would prove
    // nothing.
    EXPECT_FALSE(inView(Pages().back()));
    // Zero is the bottom end of the list, so the last page comes into view and the first leaves
    // it.
    scroll->SetVerticalNormalizedPosition(0.0f);
    Frames(2);
    EXPECT_TRUE(inView(Pages().back()));
    EXPECT_FALSE(inView(Pages().front()));
}

}  // namespace
