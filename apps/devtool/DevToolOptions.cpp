/*
 * Turns devtool's arguments into a DevToolOptions, or into an error text for main to print. The
 * first argument picks the command, and a single loop then reads options and files in whatever
 * order they come. Rules that depend on the whole line, such as --as going with exactly one file,
 * are checked after the loop. The first problem ends parsing, and the options gathered so far are
 * dropped.
 */
#include "devtool/DevToolOptions.h"

#include <charconv>
#include <filesystem>
#include <fstream>

namespace th::devtool {

namespace {

// The whole text must be digits: "80x" stops early and is refused, as are "-1" and an empty text.
// The value is read as a wider number first, so 65536 is refused instead of wrapping to 0. The
// port is left alone on failure.
bool ParsePort(const std::string& text, std::uint16_t& port) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value > 65535) return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

std::string FirstLine(const std::string& path, bool& ok) {
    std::ifstream in(path);
    std::string line;
    ok = static_cast<bool>(std::getline(in, line));
    // getline removes the line feed but leaves the carriage return of a Windows line ending, which
    // would otherwise become part of the key.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

}  // namespace

// The defaults are typed out here by hand; the address and the 60 seconds repeat initialisers in
// DevToolSettings and DevToolOptions and must change with them.
std::string DevToolUsage() {
    return "usage: devtool listen [options]\n"
           "       devtool push FILE... [--as NAME] [options]\n"
           "  listen            print the game's debug lines as they arrive\n"
           "  push              send files into the game's Download folder\n"
           "  --as NAME         store the (single) file under NAME\n"
           "  --port P          port to listen on (default 8080)\n"
           "  --bind ADDR       address to listen on (default 127.0.0.1)\n"
           "  --announce A:P    announce the tool to a game at A:P (repeatable)\n"
           "  --key-file FILE   read the connection key from FILE (else $TH_DEVLINK_KEY, else the default)\n"
           "  --timeout S       push: give up after S seconds (default 60)\n";
}

DevToolParse ParseDevToolOptions(const std::vector<std::string>& args, const char* keyFromEnvironment) {
    DevToolOptions o;
    // Set before the options are read, so --key-file overrides it. An empty variable counts as
    // unset and leaves the built-in key in place.
    if (keyFromEnvironment && *keyFromEnvironment) o.settings.key = keyFromEnvironment;
    if (args.empty()) return {std::nullopt, "no command given\n" + DevToolUsage()};
    // No options and no error text is how main recognises a request for help, which exits with 0.
    if (args[0] == "--help" || args[0] == "-h") return {std::nullopt, ""};
    if (args[0] == "listen") {
        o.command = DevToolOptions::Command::Listen;
    } else if (args[0] == "push") {
        o.command = DevToolOptions::Command::Push;
    } else {
        return {std::nullopt, "unknown command '" + args[0] + "'\n" + DevToolUsage()};
    }
    std::string as;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i past the value so the loop does not read it again as an option or file. The next
        // argument is taken whatever it looks like, even with a leading dash.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") return {std::nullopt, ""};
        // An option that takes a value must be listed here as well as in the chain below, or its
        // branch would see an empty v.
        if (a == "--as" || a == "--port" || a == "--bind" || a == "--announce" || a == "--key-file" ||
            a == "--timeout") {
            if (!value(v)) return {std::nullopt, a + " needs a value"};
        }
        if (a == "--as") {
            as = v;
        } else if (a == "--port") {
            if (!ParsePort(v, o.settings.port))
                return {std::nullopt, "--port needs a port number, got '" + v + "'"};
        } else if (a == "--bind") {
            o.settings.bindAddress = v;
        } else if (a == "--announce") {
            // Splits at the last colon, so an address may hold colons itself: "[::1]:9000" gives
            // "[::1]" and 9000.
            auto colon = v.rfind(':');
            NetEndPoint target;
            if (colon == std::string::npos || !ParsePort(v.substr(colon + 1), target.port))
                return {std::nullopt, "--announce needs ADDRESS:PORT, got '" + v + "'"};
            target.address = v.substr(0, colon);
            o.settings.announceTo.push_back(target);
        } else if (a == "--key-file") {
            bool ok = false;
            o.settings.key = FirstLine(v, ok);
            if (!ok || o.settings.key.empty()) return {std::nullopt, "cannot read a key from " + v};
        } else if (a == "--timeout") {
            int seconds = 0;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seconds);
            if (ec != std::errc() || end != v.data() + v.size() || seconds <= 0)
                return {std::nullopt, "--timeout needs a whole number of seconds, got '" + v + "'"};
            o.timeoutSeconds = seconds;
        } else if (!a.empty() && a[0] == '-') {
            return {std::nullopt, "unknown option '" + a + "'\n" + DevToolUsage()};
        } else if (o.command == DevToolOptions::Command::Push) {
            // The folder part is dropped for the stored name: "maps/room1.txt" is kept by the game
            // as "room1.txt" unless --as changes it.
            o.files.push_back({a, std::filesystem::path(a).filename().string()});
        } else {
            return {std::nullopt, "listen takes no files"};
        }
    }
    // Checked last because --as may stand before or after the file it names.
    if (o.command == DevToolOptions::Command::Push) {
        if (o.files.empty()) return {std::nullopt, "push needs at least one file"};
        if (!as.empty()) {
            if (o.files.size() != 1) return {std::nullopt, "--as names a single file"};
            o.files[0].name = as;
        }
    } else if (!as.empty()) {
        return {std::nullopt, "--as is for push"};
    }
    return {o, ""};
}

}  // namespace th::devtool
