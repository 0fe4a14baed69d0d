#pragma once

namespace th {

class BaseFunitureRayCast;
class LevelAutoplayer;

// Books, handled as a player does: a book's cover carries things only while the book lies in the
// room, and a tap on a book put in the room stands it up or lays it down. So when a piece earns its
// star only on the covers of books that stand, one of those books is tapped to lay it down.
class BookPlay {
public:
    explicit BookPlay(LevelAutoplayer& player) : player_(player) {}

    // Lays down a standing book whose cover would earn the piece its star; true when one now lies.
    bool UncoverFor(const BaseFunitureRayCast& piece);

private:
    LevelAutoplayer& player_;
};

}  // namespace th
