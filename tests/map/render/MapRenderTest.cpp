#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GlFixture.h"
#include "ads/QuorAdsBase.h"
#include "content/FileContentSource.h"
#include "content/ResourceManager.h"
#include "data/Data.h"
#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "flow/GameScenes.h"
#include "flow/HomeSceneManager.h"
#include "flow/LevelManager.h"
#include "level/play/CurrentLevelManager.h"
#include "map/AccomplishmentItem.h"
#include "map/AccomplishmentUI.h"
#include "map/BigMapUI.h"
#include "map/MapManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/log/LogCapture.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/serial/JsonUtility.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "support/ScreenChecks.h"
#include "ui/GameEendingUI.h"
#include "ui/HomUI.h"
#include "ui/MainPanel.h"
#include "ui/UIManager.h"
#include "ui/UIName.h"

using namespace th;

namespace {

// The shipped map scene opened on a player's progress, drawn at the game's portrait resolution.
class MapRenderTest : public test::GlDataFixture {
protected:
    MapManager* Open(std::vector<int32_t> finished, int32_t zone, float scroll) {
        Engine::Reset();
        GameScenes::Install();
        GameObject* go = GameObject::Create("GameManager");
        auto* game = go->AddComponent<GameManager>();
        game->test = true;
        game->DataManager = go->AddComponent<DataManager>();
        game->DataManager->data.CurrentLevelId = finished.back();
        game->DataManager->data.FinishLevels = std::move(finished);
        game->DataManager->data.CurrentZone = zone;
        game->CreateEventBus();
        SceneManager::LoadScene("Scene/Map");
        Frames(3);
        EXPECT_TRUE(logs.messages(LogLevel::Error).empty());
        MapManager* map = MapManager::Instance.get();
        if (!map) return nullptr;
        map->B_MapScroll->SetVerticalNormalizedPosition(scroll);
        Frames(90);  // the entrances grow in, the clouds drift a little
        return map;
    }
    // The badge colour of a level's entrance, sampled beside its white glyph.
    static Color EntranceColour(const Texture2D& shot, MapManager* map, int32_t level) {
        Transform* button = map->entrances().at(level).goButton->transform();
        const Vector3 aside = button->right() * (55.0f * button->lossyScale().x);
        return At(shot, *map->mainCamera, button->position() - aside);
    }
    LogCapture logs;
};

TEST_F(MapRenderTest, TheMapAtItsFirstAndItsLastZone) {
    MapManager* map = Open({1, 2, 3}, 1, 1.0f);
    ASSERT_NE(map, nullptr);
    Texture2D first = Frame();
    WritePng(first, "map_first_zone");
    test::ExpectNotBlank(first, 64);
    // Level 4's entrance (a small level) shows on the bakery in its teal badge.
    Color small = EntranceColour(first, map, 4);
    EXPECT_GT(small.g, small.r + 0.1f) << "teal badge";
    EXPECT_GT(small.b, small.r + 0.1f);

    // The card of level 4 over the dimmed map.
    map->BigMapUI->OpenGuestUI(4);
    Frames(30);
    Texture2D card = Frame();
    WritePng(card, "map_level_card");
    test::ExpectNotBlank(card, 64);
    EXPECT_TRUE(map->BigMapUI->MinisUI->activeSelf());

    // Every level finished: the whole town open, scrolled to its last zone, no entrance left.
    map = Open({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 4, 0.0f);
    ASSERT_NE(map, nullptr);
    Texture2D last = Frame();
    WritePng(last, "map_last_zone");
    test::ExpectNotBlank(last, 64);
    for (const auto& [id, entrance] : map->entrances())
        EXPECT_FALSE(entrance.goButton->activeSelf()) << "level " << id;
    // The last zone's ground shows where its clouds were: green, not cloud white.
    Color ground = At(last, *map->mainCamera, map->zones().at(4).go->transform()->position());
    EXPECT_LT(ground.b, ground.g - 0.05f);
}

// The album opened from the map of a booted game, over the photographs its ending screen keeps.
class AlbumRenderTest : public MapRenderTest {
protected:
    void TearDown() override {
        ResourceManager::SetSource(nullptr);
        MapRenderTest::TearDown();
    }
    // Photographs of rooms 1 to 3 through their own ending cameras, kept where the ending screen keeps
    // them.
    void TakePhotographs() {
        for (int32_t id = 1; id <= 3; ++id) {
            Engine::Reset();
            GameScenes::Install();
            GameObject* go = GameObject::Create("GameManager");
            go->AddComponent<GameManager>()->test = true;
            GameManager::Instance->CreateEventBus();
            SceneManager::LoadScene("Scene/Level" + std::to_string(id));
            Frames(3);
            CurrentLevelManager* level = CurrentLevelManager::Instance.get();
            ASSERT_NE(level, nullptr);
            Camera* ending = level->EndingCamera.get();
            ASSERT_TRUE(ending && ending->targetTexture) << "room " << id;
            ending->gameObject()->SetActive(true);
            Frame();
            const int w = ending->targetTexture->width(), h = ending->targetTexture->height();
            Texture2D photo(w, h);
            RenderTexture* previous = RenderTexture::active();
            RenderTexture::SetActive(ending->targetTexture.get());
            photo.ReadPixels({0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)}, 0, 0);
            photo.Apply();
            RenderTexture::SetActive(previous);
            ASSERT_TRUE(GameEendingUI::SaveTextureToDisk(photo, id, true));
        }
    }
    // The game booted on a player who finished `finished` (no advertising window), sent to the map.
    MapManager* BootToMap(std::vector<int32_t> finished) {
        Engine::Reset();
        GameScenes::Install();
        ResourceManager::SetSource(std::make_shared<FileContentSource>());
        QuorAdsBase::Setting()->appOpenAdsProtectionCd = 0.0f;
        Data data;
        data.CurrentLevelId = finished.back();
        data.FinishLevels = std::move(finished);
        data.CurrentZone = 1;
        data.HasFinishLevel = true;
        data.JemCount = 85;
        data.StarCount = 7;
        data.LevelStarCount = {0, 3, 2, 3, 1};
        data.LevelStarCount.resize(20, 0);
        EXPECT_TRUE(folder->Write("Data_save.json", JsonUtility::ToJson(data)));
        // A player this far has seen the tutorial.
        EXPECT_TRUE(folder->Write("GuideConfig.json", kTutorialDone));
        SceneManager::LoadScene(0);
        HomUI* home = nullptr;
        for (int i = 0; i < 900 && !(home && home->isShow && LevelManager::Instance().Home); ++i) {
            Frames(1);
            home = UIManager::Instance ? dynamic_cast<HomUI*>(UIManager::Instance->GetPanel(UIName::HomeUI))
                                       : nullptr;
        }
        if (!home) return nullptr;
        home->PlayBtn->onClick.Invoke();
        for (int i = 0; i < 900 && !(MapManager::Instance && MapManager::Instance->started() &&
                                     !MapManager::Instance->refreshing() &&
                                     !UIManager::Instance->B_LoadingPanel->activeSelf());
             ++i)
            Frames(1);
        return MapManager::Instance.get();
    }
    static constexpr const char* kTutorialDone = R"({"cfgData": [
        {"ID": 1, "GuiName": "FirstHome", "PreGuide": 0, "NextGuide": 2, "SubGuide": "[101,102]", "Finished": 1},
        {"ID": 2, "GuiName": "FirstLevel", "PreGuide": 1, "NextGuide": 0, "SubGuide": "[201,202,203,204,205,206,207]",
         "Finished": 1}]})";
};

TEST_F(AlbumRenderTest, TheAlbumWithThreePhotographsAndAMissingOne) {
    TakePhotographs();
    MapManager* map = BootToMap({1, 2, 3, 4});
    ASSERT_NE(map, nullptr);
    map->BigMapUI->transform()->Find("BookButton")->gameObject()->GetComponent<Button>()->onClick.Invoke();
    AccomplishmentUI* album = nullptr;
    for (int i = 0; i < 120 && !(album && album->isShow); ++i) {
        Frames(1);
        album = dynamic_cast<AccomplishmentUI*>(UIManager::Instance->GetPanel(UIName::AccomplishmentUI));
    }
    ASSERT_NE(album, nullptr);
    Frames(90);  // faded in
    Texture2D shot = Frame();
    WritePng(shot, "album");
    test::ExpectNotBlank(shot, 200);

    // Four pages in two columns, the first three with their photographs, the fourth with the stand-in.
    ASSERT_EQ(album->spawnItems.size(), 5u);  // the template, one page per room, one spare
    std::vector<Rect> photos;
    for (size_t k = 0; k < 4; ++k) {
        AccomplishmentItem* page = album->spawnItems[k].get();
        ASSERT_TRUE(page->gameObject()->activeInHierarchy()) << k;
        EXPECT_EQ(page->CurentLevel, static_cast<int32_t>(k) + 1);
        EXPECT_EQ(page->LevelImg->sprite == page->Placeholder, k == 3) << k;
        photos.push_back(test::ScreenRect(*page->LevelImg->rectTransform()));
    }
    EXPECT_FLOAT_EQ(photos[0].y, photos[1].y);
    EXPECT_LT(photos[0].x, photos[1].x);
    EXPECT_LT(photos[2].y, photos[0].y);
    EXPECT_FALSE(album->spawnItems[4]->gameObject()->activeSelf());
    // The photograph of level 1 is what the album draws in its page: the middle of the picture on screen
    // is the middle of the photograph.
    const Rect first = photos[0];
    Color middle = shot.GetPixel(static_cast<int>(first.x + first.width / 2),
                                 static_cast<int>(first.y + first.height / 2));
    const Texture2D& kept = *album->spawnItems[0]->LevelImg->sprite->texture();
    test::ExpectNotBlank(kept, 100);  // the room, not an empty picture
    Color centre = kept.GetPixel(kept.width() / 2, kept.height() / 2);
    EXPECT_LT(
        std::fabs(middle.r - centre.r) + std::fabs(middle.g - centre.g) + std::fabs(middle.b - centre.b),
        0.15f);

    // Once the ad banner shows across the bottom, neither the album's buttons nor the map's sit
    // under it. The ad network answers in real time: wait 900 frames and at least 20 s.
    std::optional<Rect> banner;
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 0; !(banner = test::BannerRect()) && (i < 900 || std::chrono::steady_clock::now() < giveUp);
         ++i)
        Frames(1);
    ASSERT_TRUE(banner);
    EXPECT_GE(test::ExpectButtonsClearOf(*banner, *album->gameObject()), 5u);          // close, four replays
    EXPECT_EQ(test::ExpectButtonsClearOf(*banner, *map->BigMapUI->gameObject()), 3u);  // home, play, album

    // A replay the player cannot pay for: the map's hint shows in front of the album.
    GameManager::Instance->DataManager->SetJemCount(5);
    album->spawnItems[0]->RestartButton->onClick.Invoke();
    Frames(40);
    Texture2D poor = Frame();
    WritePng(poor, "album_not_enough");
    Rect hint = test::ScreenRect(*map->BigMapUI->CoinNotEnough->GetComponent<RectTransform>());
    Color back = poor.GetPixel(static_cast<int>(hint.x + 12), static_cast<int>(hint.y + hint.height / 2));
    EXPECT_LT(back.r, 0.5f) << "the hint's dark pill, not the album's cream";
    EXPECT_LT(back.b, back.r);
}

// The map of a booted game under the currency bar: no house label or zone title on screen sits
// under the bar's pills.
TEST_F(AlbumRenderTest, TheMapsLabelsKeepClearOfTheCurrencyBar) {
    MapManager* map = BootToMap({1, 2, 3});
    ASSERT_NE(map, nullptr);
    Frames(200);  // the scroll to the current zone and its clouds settle
    ASSERT_NE(MainPanel::Instance, nullptr);
    ASSERT_TRUE(MainPanel::Instance->gameObject()->activeInHierarchy());
    Texture2D shot = Frame();
    WritePng(shot, "map_under_bar");
    Rect bar = test::ScreenRect(*MainPanel::Instance->Star);
    for (RectTransform* pill : {MainPanel::Instance->Jem.get(), MainPanel::Instance->Ticks.get()}) {
        const Rect r = test::ScreenRect(*pill);
        bar = Rect::MinMaxRect(std::min(bar.xMin(), r.xMin()), std::min(bar.yMin(), r.yMin()),
                               std::max(bar.xMax(), r.xMax()), std::max(bar.yMax(), r.yMax()));
    }
    const Rect screen(0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    size_t seen = 0;
    for (Text* label : map->B_MapScroll->GetComponentsInChildren<Text>()) {
        if (label->text.empty()) continue;
        const Rect rect = test::ScreenRect(*label->GetComponent<RectTransform>());
        if (!rect.Overlaps(screen)) continue;
        ++seen;
        EXPECT_FALSE(rect.Overlaps(bar)) << "\"" << label->text << "\" spans y " << rect.yMin() << ".."
                                         << rect.yMax() << ", the bar " << bar.yMin() << ".." << bar.yMax();
    }
    EXPECT_GE(seen, 3u) << "the first zone's title and houses on screen";
}

}  // namespace
