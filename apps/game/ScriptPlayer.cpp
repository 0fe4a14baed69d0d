/*
 * Turns script text into a list of commands and plays them as touch input, one step at the end of
 * each frame. Load reads the file and Parse checks every line before anything plays, so a bad
 * script yields no player at all. After Install, Step first finishes what an earlier command left
 * open (a tap to lift, a drag to move, a wait to run out) and only then hands new commands to Run.
 * Run either acts at once or sets the state that later steps work through.
 */
#include "game/ScriptPlayer.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <sstream>

#include "autoplay/ScreenPoint.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Portable.h"
#include "platform/core/Transform.h"
#include "platform/input/InputInjector.h"
#include "platform/log/Debug.h"
#include "platform/render/Camera.h"
#include "platform/storage/File.h"
#include "platform/time/Time.h"

namespace th::app {

namespace {

// The whole word has to be the number: "10" reads, while "10px" stops at the 'p' and fails, as
// does a value too large for T.
template <class T>
bool ReadNumber(const std::string& word, T& out) {
    const char* end = word.data() + word.size();
    std::from_chars_result read{};
    if constexpr (std::is_floating_point_v<T>)
        read = FromChars(word.data(), end, out);
    else
        read = std::from_chars(word.data(), end, out);
    return read.ec == std::errc() && read.ptr == end;
}

// Reads a point: "@Name" or two numbers.
bool ReadPoint(const std::vector<std::string>& words, size_t& i, ScriptPlayer::Point& out) {
    if (i >= words.size()) return false;
    // A lone "@" names nothing, so it falls through to the number branch and fails there.
    if (words[i].size() > 1 && words[i][0] == '@') {
        out.object = words[i++].substr(1);
        return true;
    }
    // On success i moves past the words used, one for a name and two for numbers, so the caller
    // can go on reading from i. On failure it stays where it was.
    if (i + 1 >= words.size()) return false;
    float x = 0, y = 0;
    if (!ReadNumber(words[i], x) || !ReadNumber(words[i + 1], y)) return false;
    out.pixels = Vector2(x, y);
    i += 2;
    return true;
}

}  // namespace

// Stops at the first line that does not read and returns no commands. Blank and comment-only lines
// give no command but still count, so the numbers in errors and in the log match the script file.
std::optional<std::vector<ScriptPlayer::Command>> ScriptPlayer::Parse(const std::string& text,
                                                                      std::string& error) {
    using Kind = Command::Kind;
    std::vector<Command> commands;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            words.push_back(w);
        if (words.empty()) continue;
        Command c;
        c.line = number;
        const std::string& verb = words[0];
        size_t i = 1;
        bool ok = true;
        if (verb == "wait") {
            c.kind = Kind::Wait;
            ok = words.size() == 2 && ReadNumber(words[1], c.seconds) && c.seconds >= 0;
            // The word count is already checked in ok, so i goes to the end to satisfy the shared
            // leftover check below.
            i = words.size();
        } else if (verb == "frames") {
            c.kind = Kind::Frames;
            ok = words.size() == 2 && ReadNumber(words[1], c.frames) && c.frames >= 0;
            i = words.size();
        } else if (verb == "down" || verb == "move" || verb == "up" || verb == "tap") {
            c.kind = verb == "down"   ? Kind::Down
                     : verb == "move" ? Kind::Move
                     : verb == "up"   ? Kind::Up
                                      : Kind::Tap;
            ok = ReadPoint(words, i, c.from);
            // The finger comes after the point, so its index depends on the point's form: word 2
            // in "tap @Box 1", word 3 in "tap 270 480 1".
            if (ok && i < words.size()) ok = ReadNumber(words[i++], c.finger) && c.finger >= 0;
        } else if (verb == "drag") {
            c.kind = Kind::Drag;
            // In "drag @Chair 200 300 0.5" i goes from 1 to 2, then 4, then 5, which is the word
            // count. A drag takes no finger word and keeps finger 0.
            ok = ReadPoint(words, i, c.from) && ReadPoint(words, i, c.to) && i < words.size() &&
                 ReadNumber(words[i++], c.seconds) && c.seconds >= 0;
        } else if (verb == "screenshot") {
            c.kind = Kind::Screenshot;
            if (words.size() > 1) c.name = words[i++];
        } else if (verb == "quit") {
            c.kind = Kind::Quit;
        } else {
            error = "line " + std::to_string(number) + ": unknown command '" + verb + "'";
            return std::nullopt;
        }
        // Words left over are an error too, so "quit now" is refused rather than half read.
        if (!ok || i != words.size()) {
            error = "line " + std::to_string(number) + ": cannot read '" + line + "'";
            return std::nullopt;
        }
        commands.push_back(std::move(c));
    }
    return commands;
}

std::unique_ptr<ScriptPlayer> ScriptPlayer::Load(const std::string& path, std::string& error) {
    std::optional<std::string> text = File::ReadAllText(path);
    if (!text) {
        error = "cannot read the script '" + path + "'";
        return nullptr;
    }
    std::optional<std::vector<Command>> commands = Parse(*text, error);
    if (!commands) {
        error = path + ": " + error;
        return nullptr;
    }
    return std::make_unique<ScriptPlayer>(std::move(*commands));
}

ScriptPlayer::ScriptPlayer(std::vector<Command> commands) : commands_(std::move(commands)) {}

ScriptPlayer::~ScriptPlayer() {
    // The hook captures this, so it must not outlive the player. hook_ is still -1 if Install was
    // never called.
    if (hook_ >= 0) Engine::RemoveFrameHook(hook_);
}

void ScriptPlayer::Install(std::function<void(const std::string&)> screenshot) {
    screenshot_ = std::move(screenshot);
    hook_ = Engine::AddFrameHook(
        Engine::Phase::EndOfFrame, [this] { Step(); }, true);
}

// A name is looked up anew on each call, so the point is where the object shows at that moment,
// not when the script was loaded.
bool ScriptPlayer::Resolve(const Point& point, Vector2& out) const {
    if (point.object.empty()) {
        out = point.pixels;
        return true;
    }
    // A button aims through its canvas's camera, a room object through the main camera.
    std::optional<Vector2> at = ScreenPoint::Of(GameObject::Find(point.object), Camera::main());
    if (!at) {
        Debug::LogWarning("script: '" + point.object + "' is not on the screen");
        return false;
    }
    out = *at;
    return true;
}

// The order matters: an open tap or drag uses up the whole step, so the next command starts a
// frame after the finger lifts.
void ScriptPlayer::Step() {
    const double now = Time::unscaledTimeAsDouble();
    if (tapPending_) {
        tapPending_ = false;
        Vector2 at;
        // The object is looked up again for the release, so the finger lifts where it is now even
        // if it moved since the touch.
        if (Resolve(tap_.from, at)) InputInjector::TouchUp(tap_.finger, at);
        return;
    }
    if (dragging_) {
        // Capped at 1 so a late frame ends exactly on the target. For a 0.5 s drag from (100, 100)
        // to (200, 300), 0.25 s in gives t = 0.5 and the point (150, 200). A drag of 0 s gets
        // there in the step after the touch.
        const double t = drag_.seconds > 0 ? std::min(1.0, (now - dragStart_) / drag_.seconds) : 1.0;
        const Vector2 at = dragFrom_ + (dragTo_ - dragFrom_) * static_cast<float>(t);
        InputInjector::TouchMove(drag_.finger, at);
        if (t >= 1.0) {
            InputInjector::TouchUp(drag_.finger, at);
            dragging_ = false;
        }
        return;
    }
    // With "frames 3" the next two steps return here and the third counts down to 0 and goes on.
    if (waitFrames_ > 0 && --waitFrames_ > 0) return;
    // A negative waitUntil_ means no wait is set.
    if (waitUntil_ >= 0.0) {
        if (now < waitUntil_) return;
        waitUntil_ = -1.0;
    }
    // Input takes effect at the next frame: one input command a frame.
    while (next_ < commands_.size() && waitFrames_ == 0 && waitUntil_ < 0.0) {
        // next_ moves on before the command runs, so a command whose object is missing is passed
        // over and not tried again.
        if (!Run(commands_[next_++])) break;
    }
}

bool ScriptPlayer::Run(const Command& c) {
    using Kind = Command::Kind;
    Vector2 at;
    bool input = false;
    switch (c.kind) {
        case Kind::Wait:
            // Even "wait 0" ends this step, since the loop in Step stops as soon as waitUntil_ is
            // set.
            waitUntil_ = Time::unscaledTimeAsDouble() + c.seconds;
            break;
        case Kind::Frames:
            waitFrames_ = c.frames;
            break;
        case Kind::Down:
            if (Resolve(c.from, at)) InputInjector::TouchDown(c.finger, at);
            // Set even when the point did not resolve, so a skipped input still takes its frame
            // and later commands keep their timing.
            input = true;
            break;
        case Kind::Move:
            if (Resolve(c.from, at)) InputInjector::TouchMove(c.finger, at);
            input = true;
            break;
        case Kind::Up:
            if (Resolve(c.from, at)) InputInjector::TouchUp(c.finger, at);
            input = true;
            break;
        case Kind::Tap:
            if (Resolve(c.from, at)) {
                InputInjector::TouchDown(c.finger, at);
                tap_ = c;
                tapPending_ = true;
            }
            input = true;
            break;
        case Kind::Drag:
            // Both ends are fixed here, before the touch, so the glide does not follow an object
            // that moves, and a missing end means no finger goes down.
            if (Resolve(c.from, dragFrom_) && Resolve(c.to, dragTo_)) {
                InputInjector::TouchDown(c.finger, dragFrom_);
                drag_ = c;
                dragStart_ = Time::unscaledTimeAsDouble();
                dragging_ = true;
            }
            input = true;
            break;
        case Kind::Screenshot:
            if (screenshot_) screenshot_(c.name);
            break;
        case Kind::Quit:
            Application::Quit();
            break;
    }
    Debug::Log("script line " + std::to_string(c.line) + " played");
    return !input;
}

}  // namespace th::app
