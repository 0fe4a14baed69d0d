/*
 * Decides where the data and asset folders are and remembers the answers in one process-wide state
 * object. A data folder is resolved on first use and kept until it is switched, which also raises
 * a version number and drops the read-only mark. Asset lookup goes from an explicit root to the
 * environment and then to a search whose result is kept. Functions that touch the state lock its
 * non-recursive mutex, so code run under that lock, such as LocateAssets, must not call back into
 * them.
 */
#include "platform/storage/Storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/log/Debug.h"

namespace th {

namespace fs = std::filesystem;

namespace {

struct StorageState {
    std::mutex mutex;
    std::string explicitDataPath;
    std::optional<std::string> resolvedDataPath;  // cached until the folder is switched
    std::uint64_t dataPathVersion = 0;
    std::optional<std::string> readOnlyDataPath;  // set by a failed write check, until switched
    std::string explicitAssetsRoot;
    std::optional<std::string> foundAssetsRoot;  // cached walk-up result
};

// The function-local static is built on the first call, and the language makes that construction
// thread-safe, so other static initialisers can use it too.
StorageState& Locations() {
    static StorageState state;
    return state;
}

std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string DefaultDataPath() {
    std::string xdg = EnvOrEmpty("XDG_DATA_HOME");
    // Relative values are invalid by the XDG rules and must be ignored.
    if (!xdg.empty() && xdg.front() == '/') return xdg + "/TidyHaven";
    std::string home = EnvOrEmpty("HOME");
    // Without HOME the system's temporary folder takes its place, so the path never starts from an
    // empty base.
    if (home.empty()) home = fs::temp_directory_path().string();
    return home + "/.local/share/TidyHaven";
}

bool EnsureDirectory(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Whether the folder exists now decides the result, not what create_directories returned: that
    // is false for a folder that was already there.
    if (fs::is_directory(dir)) return true;
    Debug::LogError("Storage: cannot create data folder " + dir + ": " +
                    (ec ? ec.message() : std::string("not a directory")));
    return false;
}

std::optional<fs::path> ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    return exe.parent_path();
}

}  // namespace

// The path is cached and returned even when the folder cannot be created, so the failure is logged
// once rather than on every call, and callers find out when they use the path.
std::string Storage::persistentDataPath() {
    StorageState& s = Locations();
    std::lock_guard lock(s.mutex);
    if (!s.resolvedDataPath) {
        std::string dir = s.explicitDataPath.empty() ? DefaultDataPath() : s.explicitDataPath;
        EnsureDirectory(dir);
        s.resolvedDataPath = dir;
    }
    return *s.resolvedDataPath;
}

bool Storage::SetPersistentDataPath(const std::string& dir) {
    StorageState& s = Locations();
    std::lock_guard lock(s.mutex);
    std::string path = dir;
    // "/tmp/th//" becomes "/tmp/th", while "/" alone is kept because of the size check.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    s.explicitDataPath = path;
    s.resolvedDataPath.reset();
    s.readOnlyDataPath.reset();
    // Raised on every call, even for the same folder or one that cannot be created, so a cache
    // reloads after each switch.
    ++s.dataPathVersion;
    if (path.empty()) return true;  // the default is resolved and created on next use
    // Set before the folder is created: on failure the new path stays in force and the old one
    // does not come back.
    s.resolvedDataPath = path;
    return EnsureDirectory(path);
}

std::optional<std::string> Storage::CheckPersistentDataWritable() {
    // Has to run before the lock below is taken, since persistentDataPath locks the same mutex.
    const std::string dir = persistentDataPath();
    // mkstemp replaces the six X characters in place with a unique name, so the probe cannot
    // overwrite an existing file.
    std::string probe = dir + "/.write_check_XXXXXX";
    int fd = ::mkstemp(probe.data());
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
        return std::nullopt;
    }
    // Read errno first, before a later call can change it.
    std::string cause = std::strerror(errno);
    StorageState& s = Locations();
    std::lock_guard lock(s.mutex);
    // Stored absolute and normalised because IsInReadOnlyDataFolder compares path parts as text.
    s.readOnlyDataPath = fs::absolute(dir).lexically_normal().string();
    return cause;
}

bool Storage::IsInReadOnlyDataFolder(const std::filesystem::path& path) {
    StorageState& s = Locations();
    std::lock_guard lock(s.mutex);
    if (!s.readOnlyDataPath) return false;
    std::error_code ec;
    fs::path whole = fs::absolute(path, ec).lexically_normal();
    // Against "/data", "/data/saves/a" gives "saves/a" and counts as inside; "/data2/a" gives
    // "../data2/a" and does not. The folder itself gives "." and counts. Symbolic links are not
    // followed.
    fs::path relative = whole.lexically_relative(*s.readOnlyDataPath);
    return !relative.empty() && *relative.begin() != "..";
}

std::uint64_t Storage::persistentDataPathVersion() {
    StorageState& s = Locations();
    std::lock_guard lock(s.mutex);
    return s.dataPathVersion;
}

std::string Storage::assetsRoot() {
    StorageState& s = Locations();
    std::lock_guard lock(s.mutex);
    // An explicit root or the environment value is taken as given, without checking that it holds
    // Resources, and neither is cached in foundAssetsRoot.
    if (!s.explicitAssetsRoot.empty()) return s.explicitAssetsRoot;
    std::string env = EnvOrEmpty("TH_ASSETS_DIR");
    if (!env.empty()) return env;
    if (!s.foundAssetsRoot) {
        AssetsLookup lookup = LocateAssets();
        if (!lookup.found) {
            std::error_code cwdError;
            lookup.found = (fs::current_path(cwdError) / "assets").string();
            Debug::LogError("Storage: no assets folder (one holding Resources/) found; tried " +
                            lookup.TriedList() + "; using " + *lookup.found +
                            " (give one with --assets-dir DIR or TH_ASSETS_DIR)");
        }
        // The fallback is cached as well, which keeps the error to one message; an assets folder
        // that appears later is not noticed.
        s.foundAssetsRoot = lookup.found;
    }
    return *s.foundAssetsRoot;
}

void Storage::SetAssetsRoot(const std::string& dir) {
    StorageState& s = Locations();
    std::lock_guard lock(s.mutex);
    s.explicitAssetsRoot = dir;
}

Storage::AssetsLookup Storage::LocateAssets() {
    AssetsLookup lookup;
    std::optional<fs::path> bin = ExecutableFolder();
    if (bin) {
        lookup.tried.push_back((*bin / "../share/tidyhaven/assets").lexically_normal().string());
        lookup.tried.push_back((*bin / "assets").string());
    }
#ifdef TH_SOURCE_ASSETS_DIR
    lookup.tried.push_back(TH_SOURCE_ASSETS_DIR);
#endif
    for (const std::string& dir : lookup.tried) {
        if (HoldsAssets(dir)) {
            lookup.found = dir;
            return lookup;
        }
    }
    if (bin) {
        lookup.found = FindAssetsAbove(bin->string());
        // Descriptive text rather than a path: this list also feeds the error message.
        lookup.tried.push_back("the folders above " + bin->string());
    }
    return lookup;
}

std::string Storage::AssetsLookup::TriedList() const {
    std::string out;
    for (const std::string& place : tried)
        out += (out.empty() ? "" : ", ") + place;
    return out;
}

bool Storage::HoldsAssets(const std::string& dir) {
    std::error_code ec;
    return !dir.empty() && fs::is_directory(fs::path(dir) / "Resources", ec);
}

std::optional<std::string> Storage::FindAssetsAbove(const std::string& startDir) {
    // From "/opt/game/bin" this tries assets in /opt/game/bin, /opt/game, /opt and then /.
    for (fs::path dir = startDir; !dir.empty(); dir = dir.parent_path()) {
        // A folder named "assets" counts only when it holds the built-in resources: build trees have
        // folders of that name too (the binary folder of the asset tests).
        fs::path candidate = dir / "assets";
        if (HoldsAssets(candidate.string())) return candidate.string();
        // The root is its own parent, so without this break the loop would never end there.
        if (dir == dir.parent_path()) break;
    }
    return std::nullopt;
}

std::string Storage::streamingAssetsPath() {
    return assetsRoot() + "/StreamingAssets";
}

std::string Storage::resourcesRoot() {
    return assetsRoot() + "/Resources";
}

}  // namespace th
