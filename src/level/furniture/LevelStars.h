#pragma once

#include <cstdint>

namespace th {

class CurrentLevelSaver;

// The level's star set and star count: the pieces that stand where they earn their star are listed in
// the level save, and the level's stars (0 to 3, counted by its first organize box over that list) are
// kept in the player data for the level being played. The HUD shows them; a level without organize
// boxes has no stars to earn.
class LevelStars {
public:
    // The piece earns its star: listed once, the stars recounted; a rise plays the star sound. The HUD
    // is refreshed either way (not in a level without organize boxes).
    static void AddStar(int32_t id);
    // The piece no longer earns its star: unlisted and the stars recounted (they may fall, silently).
    static void SubStar(int32_t id);
    // The stored stars of the level being played, 0 when there is none.
    static int32_t StoredStars();

private:
    static void Recount(CurrentLevelSaver& saver, bool soundOnRise);
    static void Refresh();
};

}  // namespace th
