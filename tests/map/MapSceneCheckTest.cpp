/*
 * Checks which map roots MapManager accepts and what happens to the player when it refuses one.
 * The first fixture builds bare roots from strings and calls InitData and then GetAllHouse by
 * hand, reading refusals from the captured error log. The second registers a broken scene in place
 * of the shipped map and follows the whole trip from the home and back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapFixture.h"
#include "platform/core/Transform.h"
#include "platform/log/LogCapture.h"

using namespace th;

namespace {

// Map roots built in code: the zone and house names a map scene may and may not have.
class MapSceneCheckTest : public test::EngineFixture {
protected:
    // A root with one child per zone name; each "name:house,house" child gets those houses.
    MapManager* Build(const std::vector<std::string>& nodes) {
        // For "Zone1:Bakery,Cottage" this makes node Zone1 with a child Building that holds Bakery
        // and Cottage. A line without a colon gives a bare node. Nothing is checked here, so bad
        // names reach the manager as written.
        GameObject* root = GameObject::Create("B_MapRoot");
        for (const std::string& zoneLine : nodes) {
            const size_t colon = zoneLine.find(':');
            GameObject* node = GameObject::Create(zoneLine.substr(0, colon));
            node->transform()->SetParent(root->transform(), false);
            if (colon == std::string::npos) continue;
            GameObject* building = GameObject::Create("Building");
            building->transform()->SetParent(node->transform(), false);
            std::string houses = zoneLine.substr(colon + 1);
            // The bound includes the end of the string, so the last name, which no comma follows,
            // is still taken; setting at past that end then stops the loop.
            for (size_t at = 0; at <= houses.size();) {
                size_t comma = houses.find(',', at);
                if (comma == std::string::npos) comma = houses.size();
                GameObject::Create(houses.substr(at, comma - at))
                    ->transform()
                    ->SetParent(building->transform(), false);
                at = comma + 1;
            }
        }
        auto* manager = GameObject::Create("MapManager")->AddComponent<MapManager>();
        manager->B_MapRoot = root;
        return manager;
    }
    LogCapture logs;
};

TEST_F(MapSceneCheckTest, ZoneNumbersAreTheNamesWithoutZoneAndOtherNodesAreNoZones) {
    MapManager* map = Build({"Zone12", "Zone3", "Road:Fountain", "ZoneZone5"});
    ASSERT_TRUE(map->InitData());
    std::vector<int32_t> numbers;
    for (const auto& [number, zone] : map->zones())
        numbers.push_back(number);
    // Zones come out ordered by number, not by their place under the root. "ZoneZone5" gives 5, so
    // every "Zone" in the name is dropped, not just the first.
    EXPECT_EQ(numbers, (std::vector<int32_t>{3, 5, 12}));
    EXPECT_EQ(map->zones().at(12).go->name(), "Zone12");
    EXPECT_FALSE(map->zones().at(12).CloudEffect) << "a zone without a Cloud child has no clouds";
    ASSERT_TRUE(map->GetAllHouse());
    EXPECT_EQ(map->houses().size(), 1u) << "any child of the root may carry houses";
    EXPECT_TRUE(logs.messages(LogLevel::Error).empty());
}

TEST_F(MapSceneCheckTest, AMapWithABadZoneNameARepeatedZoneOrARepeatedHouseIsRefusedNamingIt) {
    struct Case {
        std::vector<std::string> nodes;
        const char* error;
    };
    const Case cases[] = {
        {{"Zone12", "Zone3", "Zone12"}, "Map refused: zone 12 appears twice (\"Zone12\"); back to the home"},
        {{"Zone1", "ZoneB"}, "Map refused: zone node \"ZoneB\" has no zone number; back to the home"},
        {{"Zone"}, "Map refused: zone node \"Zone\" has no zone number; back to the home"},
        {{"Zone1:Bakery,Cottage", "Zone2:Library,Bakery"},
         "Map refused: house \"Bakery\" appears twice (again under \"Zone2\"); back to the home"},
    };
    for (const Case& c : cases) {
        // One capture serves all cases; without clearing it, earlier refusals would break the
        // exact comparison below.
        logs.Clear();
        MapManager* map = Build(c.nodes);
        // GetAllHouse runs only on zones that InitData accepted, so a bad zone name or a repeated
        // zone ends the check before houses are looked at.
        EXPECT_FALSE(map->InitData() && map->GetAllHouse()) << c.error;
        EXPECT_EQ(logs.messages(LogLevel::Error), std::vector<std::string>{c.error});
    }
}

// A broken map sent by the content: the game goes back to the home instead of showing it.
class BrokenMapTest : public test::MapFixture {};

TEST_F(BrokenMapTest, ARepeatedZoneSendsThePlayerBackToTheHome) {
    source->codeScenes.insert("Scene/Map");
    SceneManager::RegisterScene(
        {"Map", "Scene/Map", [](Scene) {
             GameObject* root = GameObject::Create("B_MapRoot");
             for (int i = 0; i < 2; ++i)
                 GameObject::Create("Zone2")->transform()->SetParent(root->transform(), false);
             GameObject::Create("MapManager")->AddComponent<MapManager>()->B_MapRoot = root;
             return true;
         }});
    // Capturing starts before the boot, so the refusal can't be missed.
    LogCapture logs;
    WriteSave(SaveAfter({1, 2, 3}, 3, 1));
    BootToHome();
    LevelManager::Instance().ReturenToMap().Forget();
    ASSERT_TRUE(RunUntil([] { return MapManager::Instance; }));
    // The manager exists but has not started: the refusal comes before the map begins its work.
    EXPECT_FALSE(MapManager::Instance->started());
    ASSERT_TRUE(RunUntil(HomeOpen));
    std::vector<std::string> refusals;
    for (const std::string& e : logs.messages(LogLevel::Error))
        if (e.rfind("Map refused", 0) == 0) refusals.push_back(e);
    EXPECT_EQ(refusals,
              std::vector<std::string>{"Map refused: zone 2 appears twice (\"Zone2\"); back to the home"});
}

}  // namespace
