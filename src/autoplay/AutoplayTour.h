#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "autoplay/RoomReport.h"

namespace th {

class GameObject;

// Every room of the level table whose scene ships, played in table order by the autoplayer from the
// booted game: each is entered, pictured at its start, played, pictured as the player left it, and
// left through its ending. A row without a scene is skipped with a line in the log. The pictures go
// to `dir` as "roomNN_start.png" and "roomNN_end.png", and all of them onto "contact_sheet.png".
class AutoplayTour {
public:
    // Writes what the screen shows now to a PNG file; false when it cannot.
    using Picture = std::function<bool(const std::string& path)>;

    AutoplayTour(std::string dir, Picture picture, std::function<void()> frame = {});

    // Waits for the game to boot, then plays the rooms. One report per room played.
    std::vector<RoomReport> PlayAll();
    // The pictures written, in order.
    const std::vector<std::string>& pictures() const { return pictures_; }
    // Frames stepped.
    long frames() const { return frames_; }

    // When set (a level number), only that room is played: the others are passed by without a line.
    int32_t onlyLevel = 0;

private:
    bool Enter(int32_t level, const std::string& scene);
    // Plays through a guide the game shows between rooms (the home's first-visit talk and the mask on
    // its play button) by tapping its talk boxes and the lit hole of its mask, as a player does.
    void FollowGuide();
    void Tap(const GameObject* go);
    void Shoot(int32_t level, const char* when);
    bool WaitFor(const std::function<bool()>& done, int maxFrames);
    void Frames(int n);

    std::string dir_;
    Picture picture_;
    std::function<void()> frame_;
    std::vector<std::string> pictures_;
    long frames_ = 0;
};

}  // namespace th
