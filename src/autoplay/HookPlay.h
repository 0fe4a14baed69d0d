#pragma once

namespace th {

class BaseFunitureRayCast;
class ObjType;

// Hooks as a player sees them: a rail of hooks takes a piece only on a hook still free, so a rail
// whose hooks are all taken is no place to drag a piece to.
class HookPlay {
public:
    // True for a surface of hooks with none left for the piece (the hook it hangs on already counts
    // as its own); false for every other surface.
    static bool IsFull(const ObjType& surface, const BaseFunitureRayCast& piece);
};

}  // namespace th
