#pragma once

#include <string>
#include <vector>

#include "platform/core/Ptr.h"

namespace th {

class BaseFunitureRayCast;
class CurrentLevelSaver;
class DrawersRaycast;
class LevelAutoplayer;
class ObjType;

// Drawers and cabinet doors, handled as a player does: a surface inside one can be reached only
// while it stands open, so it is tapped open before a piece is dragged into it or taken from it,
// one at a time (an open drawer hides what lies below it), and each one found closed is closed again
// once the piece is done with.
class DrawerPlay {
public:
    explicit DrawerPlay(LevelAutoplayer& player) : player_(player) {}

    // The drawer whose inside the surface is, if any.
    static DrawersRaycast* Holding(const ObjType& surface, const CurrentLevelSaver& saver);
    // Opens the drawer holding the surface (closing the others it opened first); true when the
    // surface can be reached now: it is in no drawer, or its drawer stands open.
    bool Reach(const ObjType& surface);
    // Opens the drawer the piece lies in, so that it can be taken out.
    bool ReachPiece(const BaseFunitureRayCast& piece);
    // Closes every drawer it opened.
    void CloseOpened();
    // Why the last drawer could not be opened; empty when every one could.
    const std::string& why() const { return why_; }

private:
    bool Toggle(DrawersRaycast& drawer);
    // Waits for a move of the drawer to end; false when it did not in time (or the drawer went).
    bool WaitStill(DrawersRaycast& drawer);
    LevelAutoplayer& player_;
    std::vector<Ptr<DrawersRaycast>> opened_;
    std::string why_;
};

}  // namespace th
