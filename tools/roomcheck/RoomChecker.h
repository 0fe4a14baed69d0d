#pragma once

#include <string>
#include <vector>

namespace th {

// Checks the rooms of an assets folder against the level table and the map, beyond what a scene file
// alone can say: every room (a scene holding a level saver) has one row in the level table with its
// scene name; every row names the level it waits for, a zone of the map and a house of the map; every
// piece a player puts earns its star on some surface of its room, fits there between the side planes,
// and all the pieces together fit onto the surfaces that earn their stars, next to the fixed
// furniture and the pieces standing from the start. Each refusal is one line naming the room and the
// culprit: "room 9 (Level9): piece 'Vase': ...".
class RoomChecker {
public:
    // Everything wrong in the assets folder `assetsRoot` (empty: all rooms pass). `rooms` gets the
    // number of room scenes checked; `plan`, when given, one line per surface of each room: its free
    // area and the pieces the check gave a place there.
    static std::vector<std::string> CheckAll(const std::string& assetsRoot, int& rooms,
                                             std::vector<std::string>* plan = nullptr);
};

}  // namespace th
