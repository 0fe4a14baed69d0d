/*
 * Turns a room's results into text: the summary joins everything on one line, and the details
 * start from that line and list the unplaced pieces again below it.
 */
#include "autoplay/RoomReport.h"

namespace th {

std::string RoomReport::Summary() const {
    std::string line = "room " + std::to_string(level) + " (" + scene + "): " + std::to_string(stars) +
                       (stars == 1 ? " star, " : " stars, ") + std::to_string(moves) +
                       (moves == 1 ? " move" : " moves");
    // An unfinished room with no recorded failure reads "unknown".
    if (!finished) line += ", not finished: " + (failure.empty() ? std::string("unknown") : failure);
    for (const std::string& piece : unplaced)
        line += "; not placed: " + piece;
    return line;
}

std::string RoomReport::Details() const {
    std::string all = Summary();
    for (const std::string& piece : unplaced)
        all += "\n  " + piece;
    return all;
}

}  // namespace th
