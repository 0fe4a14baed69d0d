/*
 * Turns the game's command line into LaunchOptions, or into a one-line error. A single pass reads
 * the arguments from left to right; flags set a field, and options with a value fetch it through a
 * small helper and check numbers on the spot. The first bad argument ends parsing and drops what
 * was read so far. Combinations are not judged here: RunGame decides, for example, that --size has
 * effect only with --headless.
 */
#include "game/LaunchOptions.h"

#include <charconv>

namespace th::app {

namespace {

// The whole text has to be a number from 0 up: "10s" leaves a rest, "-5" is below zero, and a
// value too big for 64 bits comes back as an error. The output may already be written when this
// returns false, so a caller must not use it then.
bool ParseFrames(const std::string& text, int64_t& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && out >= 0;
}

// Starts at 1 because RunGame reads level 0 as no level chosen.
bool ParseLevel(const std::string& text, int32_t& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && out >= 1;
}

// "WxH", each side 16 to 8192 pixels.
bool ParseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // Each number must fill its side exactly. "1080x1920" splits at position 4 into 1080 and 1920;
    // "1080x" has no height to read, and "1080x1920x2" stops at the second x, short of the end.
    auto [wEnd, wEc] = std::from_chars(begin, begin + x, width);
    auto [hEnd, hEc] = std::from_chars(begin + x + 1, end, height);
    return wEc == std::errc() && hEc == std::errc() && wEnd == begin + x && hEnd == end && width >= 16 &&
           height >= 16 && width <= 8192 && height <= 8192;
}

}  // namespace

// The 1080x1920 given for autoplay repeats the size RunGame sets for headless autoplay, so the two
// must change together.
std::string LaunchUsage() {
    return "usage: tidyhaven [--headless | --offscreen-fallback] [--frames N] [--data-dir DIR]\n"
           "                 [--assets-dir DIR] [--script FILE] [--screenshot-dir DIR] [--level N]\n"
           "                 [--autoplay] [--size WxH] [--devlink] [--help]\n"
           "  --headless          run without a window\n"
           "  --offscreen-fallback  draw off-screen when no window can open (else: stop)\n"
           "  --frames N          stop after N frames\n"
           "  --data-dir DIR      keep saves, preferences and the log in DIR\n"
           "  --assets-dir DIR    load the game's assets from DIR\n"
           "  --script FILE       play timed input and waits from FILE\n"
           "  --screenshot-dir D  write screenshots into D\n"
           "  --level N           start straight in level N\n"
           "  --autoplay          play through the levels by itself\n"
           "  --size WxH          headless: draw the screen at W by H pixels (autoplay: 1080x1920)\n"
           "  --devlink           connect to the desktop debug tool (devtool)\n";
}

ParseResult ParseLaunchOptions(const std::vector<std::string>& args) {
    LaunchOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Refuses a following argument that starts with "--", so "--data-dir --headless" reports a
        // missing folder instead of using the flag as one. A single dash passes, which lets
        // "--frames -5" reach ParseFrames and be quoted in its error. On success i moves past the
        // value.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
            out = args[++i];
            return true;
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--offscreen-fallback") {
            o.offscreenFallback = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--devlink") {
            o.devlink = true;
        } else if (a == "--help" || a == "-h") {
            // Help does not end the loop, so a bad argument after it still gives an error.
            o.showHelp = true;
        } else if (a == "--frames") {
            std::string text;
            // When the value is missing, text stays empty and the message shows ''.
            if (!value(text) || !ParseFrames(text, o.frames)) {
                return {std::nullopt, "--frames needs a whole number of frames, got '" + text + "'"};
            }
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return {std::nullopt, "--data-dir needs a folder"};
        } else if (a == "--assets-dir") {
            if (!value(o.assetsDir)) return {std::nullopt, "--assets-dir needs a folder"};
        } else if (a == "--script") {
            if (!value(o.scriptFile)) return {std::nullopt, "--script needs a file"};
        } else if (a == "--level") {
            std::string text;
            if (!value(text) || !ParseLevel(text, o.level)) {
                return {std::nullopt, "--level needs a level number from 1, got '" + text + "'"};
            }
        } else if (a == "--size") {
            // RunGame applies this size after autoplay's own, so --size wins when both are given.
            std::string text;
            if (!value(text) || !ParseSize(text, o.screenWidth, o.screenHeight)) {
                return {std::nullopt,
                        "--size needs WIDTHxHEIGHT in pixels (16 to 8192 each), got '" + text + "'"};
            }
        } else if (a == "--screenshot-dir") {
            if (!value(o.screenshotDir)) return {std::nullopt, "--screenshot-dir needs a folder"};
        } else {
            // Bare words end up here too, as the game takes no arguments besides options and their
            // values.
            return {std::nullopt, "unknown option '" + a + "'"};
        }
    }
    return {o, ""};
}

}  // namespace th::app
