#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Vector2.h"

namespace th::app {

// Plays timed input from a script file, so a run can be played without a person (demos, CI, tests).
// One command a line; '#' starts a comment. Positions are screen pixels from the bottom left, or
// "@Name" for where the named scene object shows on the main camera's screen now.
//
//     wait 1.5                  # seconds
//     frames 10
//     down 270 480 [finger]     # a finger (default 0) touches, moves, lifts
//     move 300 500 [finger]
//     up 300 500 [finger]
//     tap @Box                  # down, then up a frame later
//     drag @Chair 200 300 0.5   # down at the first point, glide to the second in 0.5 s, up
//     screenshot [name]
//     quit
//
// Each command's input takes effect in the frame after it runs; the player runs at the end of every
// frame.
class ScriptPlayer {
public:
    struct Point {
        Vector2 pixels;
        std::string object;  // set: the object's screen position instead
    };
    struct Command {
        enum class Kind { Wait, Frames, Down, Move, Up, Tap, Drag, Screenshot, Quit } kind = Kind::Wait;
        int line = 0;
        double seconds = 0.0;
        long frames = 0;
        int finger = 0;
        Point from, to;
        std::string name;
    };

    // The commands of a script, or an error naming the line that does not read.
    static std::optional<std::vector<Command>> Parse(const std::string& text, std::string& error);
    static std::unique_ptr<ScriptPlayer> Load(const std::string& path, std::string& error);

    explicit ScriptPlayer(std::vector<Command> commands);
    ~ScriptPlayer();
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    // Runs from the end of every frame until the script is done.
    void Install(std::function<void(const std::string&)> screenshot);
    // One end-of-frame step: runs commands until one has to wait.
    void Step();
    bool done() const { return next_ >= commands_.size() && !dragging_; }

private:
    // False when the object is not there (logged; the command is skipped).
    bool Resolve(const Point& point, Vector2& out) const;
    // Runs one command; false when it gave input (the rest waits for the next frame).
    bool Run(const Command& command);

    std::vector<Command> commands_;
    size_t next_ = 0;
    double waitUntil_ = -1.0;
    long waitFrames_ = 0;
    bool tapPending_ = false;
    Command tap_;
    bool dragging_ = false;
    Command drag_;
    Vector2 dragFrom_, dragTo_;
    double dragStart_ = 0.0;
    std::function<void(const std::string&)> screenshot_;
    int hook_ = -1;
};

}  // namespace th::app
