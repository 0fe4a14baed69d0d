#pragma once

namespace th {

class LevelAutoplayer;
class Leve4Uniquelogic;
struct RoomReport;

// Empties the row variant of the organize box the way a player does: never taps it, but drags its
// waiting pieces straight from the row, always the one at its head, and lets the row close up
// before the next. The row finishes its step with its last put.
class RowPlay {
public:
    explicit RowPlay(LevelAutoplayer& player) : player_(player) {}

    // False, with the report's failure set, when a piece of the row could not be put anywhere.
    bool Empty(Leve4Uniquelogic& row, RoomReport& report);

private:
    LevelAutoplayer& player_;
};

}  // namespace th
