#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "config/LevelData.h"
#include "config/LevelDataCfg.h"
#include "platform/storage/File.h"

// The rooms of the shipped level table whose scenes ship, for tests that go through every room: a room
// that lands gets its own test without a word written in the test.
namespace th::test {

struct ShippedRoom {
    int32_t level = 0;
    std::string scene;
};

// Read from the assets folder's level table, by level; one room of level 0 naming the fault when the
// table cannot be read.
inline std::vector<ShippedRoom> ShippedRooms(const std::string& assets) {
    std::vector<ShippedRoom> rooms;
    auto text = File::ReadAllText(assets + "/Resources/Config/LevelConfig.json");
    std::vector<LevelData> rows;
    if (!text || !LevelDataCfg::ParseTable(*text, rows)) return {{0, "the level table cannot be read"}};
    for (const LevelData& row : rows)
        if (!row.LevelScene.empty() && File::Exists(assets + "/scenes/" + row.LevelScene + ".json"))
            rooms.push_back({row.Level, row.LevelScene});
    std::sort(rooms.begin(), rooms.end(),
              [](const ShippedRoom& a, const ShippedRoom& b) { return a.level < b.level; });
    return rooms;
}

// Registers one test per shipped room, named "<suite>.Room09_Level9", made by `make(room)` (which returns
// a new `Fixture`, so the fixture's suite set-up runs).
template <class Fixture, class Make>
bool RegisterPerRoom(const std::string& assets, const char* suite, const char* file, int line, Make make) {
    for (const ShippedRoom& room : ShippedRooms(assets)) {
        char name[64];
        std::snprintf(name, sizeof name, "Room%02d_%s", static_cast<int>(room.level), room.scene.c_str());
        ::testing::RegisterTest(suite, name, nullptr, nullptr, file, line,
                                [room, make]() -> Fixture* { return make(room); });
    }
    return true;
}

}  // namespace th::test
