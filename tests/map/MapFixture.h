#pragma once

#include <string>
#include <vector>

#include "flow/BootFixture.h"
#include "map/CloudEffect.h"
#include "map/MapManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

namespace th::test {

// The game booted on a save and sent to the shipped map; every level past the fifth is an empty
// room as well, so the map's entrances can start them.
class MapFixture : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        AddLevelRooms();
    }
    void AddLevelRooms() {
        for (int level = 6; level <= 12; ++level) {
            std::string name = "Level" + std::to_string(level);
            source->codeScenes.insert("Scene/" + name);
            SceneManager::RegisterScene({name, "Scene/" + name, [](Scene) {
                                             GameObject::Create("LevelRoom");
                                             return true;
                                         }});
        }
    }
    // Boots to the home on `data`, then leaves for the map the way a finished level does.
    void OpenMap(const Data& data) {
        WriteSave(data);
        BootToHome();
        LevelManager::Instance().ReturenToMap().Forget();
        ASSERT_TRUE(RunUntil([] { return InContent("Map") && MapManager::Instance; }));
        map = MapManager::Instance.get();
    }
    // Visits the map again on what the player data holds now.
    void Revisit() {
        LevelManager::Instance().ReturenToMap().Forget();
        ASSERT_TRUE(RunUntil([this] {
            return InContent("Map") && MapManager::Instance && MapManager::Instance.get() != map;
        }));
        map = MapManager::Instance.get();
    }
    static Data SaveAfter(std::vector<int32_t> finished, int32_t current, int32_t zone) {
        Data data;
        data.FinishLevels = std::move(finished);
        data.CurrentLevelId = current;
        data.CurrentZone = zone;
        data.HasFinishLevel = true;  // back from a level: the game boots into the home
        return data;
    }
    CloudEffect* Clouds(int32_t zone) const { return map->zones().at(zone).CloudEffect.get(); }
    std::vector<ECloudStatu> States() const {
        std::vector<ECloudStatu> states;
        for (const auto& [number, zone] : map->zones())
            states.push_back(zone.CloudEffect ? zone.CloudEffect->Statu : ECloudStatu::Init);
        return states;
    }
    // Levels whose entrance shows, in level order.
    std::vector<int32_t> Shown() const {
        std::vector<int32_t> shown;
        for (const auto& [id, entrance] : map->entrances())
            if (entrance.goButton && entrance.goButton->activeSelf()) shown.push_back(id);
        return shown;
    }

    MapManager* map = nullptr;
};

}  // namespace th::test
