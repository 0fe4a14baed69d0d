#pragma once

#include <vector>

namespace th {

class BaseFunitureRayCast;
class BookRaycast;
class CurrentLevelSaver;
class LevelAutoplayer;
class ObjType;
struct RoomReport;

// Books, handled as a player does: a tap on a book put in the room stands it up or lays it down, and
// a book's cover carries things only while the book lies. So a book that fits where it earns its star
// only in its other pose (a lying book between bookends) is first put down anywhere and turned with a
// tap; and when a piece earns its star only on the covers of books that stand, one of those books is
// tapped to lay it down.
class BookPlay {
public:
    explicit BookPlay(LevelAutoplayer& player) : player_(player) {}

    // Whether the piece is a book that fits between the side planes of none of the surfaces that earn
    // its star as it lies or stands now, but of one of them in its other pose.
    static bool FitsOnlyTurned(const BaseFunitureRayCast& piece, const CurrentLevelSaver& saver);
    // Puts the book down on a surface it may go on (when it is not put yet) and turns it with a tap;
    // true when it now rests in its other pose.
    bool TurnAside(BaseFunitureRayCast& piece, RoomReport& report);
    // Lays down a standing book whose cover would earn the piece its star; true when one now lies.
    bool UncoverFor(const BaseFunitureRayCast& piece);

private:
    bool PutDown(BookRaycast& book, RoomReport& report);
    bool TapToTurn(BookRaycast& book);
    LevelAutoplayer& player_;
};

}  // namespace th
