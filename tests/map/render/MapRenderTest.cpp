#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GlFixture.h"
#include "config/TempDataFolder.h"
#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "flow/GameScenes.h"
#include "map/BigMapUI.h"
#include "map/MapManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/log/LogCapture.h"
#include "platform/render/Camera.h"
#include "platform/ui/ScrollRect.h"

using namespace th;

namespace {

// The shipped map scene opened on a player's progress, drawn at the game's portrait resolution.
class MapRenderTest : public test::GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped()) return;
        folder.emplace();
    }
    void TearDown() override {
        GlFixture::TearDown();
        folder.reset();
    }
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
    std::optional<test::TempDataFolder> folder;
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

}  // namespace
