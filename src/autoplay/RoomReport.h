#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace th {

// What the autoplayer made of one room.
struct RoomReport {
    int32_t level = 0;
    std::string scene;
    bool finished = false;  // played through the ending screen
    int32_t stars = 0;      // the level's stars when the drag step was finished
    int32_t moves = 0;      // drags of pieces, the misses included
    // One line per piece left without its star: "Slippers: <why>".
    std::vector<std::string> unplaced;
    std::string failure;  // why the room could not be finished; empty when it was

    // One line for the log: "room 1 (Level1): 3 stars, 5 moves".
    std::string Summary() const;
    // The summary, then each piece left without its star on a line of its own (for a reader).
    std::string Details() const;
};

}  // namespace th
