#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace th {

// Where the game keeps its files: the persistent data folder (saves, preferences, photographs,
// downloads) and the read-only assets shipped with it. Safe to call from any thread.
class Storage {
public:
    // The writable data folder, created on first use: $XDG_DATA_HOME/TidyHaven, or
    // ~/.local/share/TidyHaven when XDG_DATA_HOME is unset or not absolute.
    static std::string persistentDataPath();
    // Points the data folder somewhere else (the game's --data-dir, tests) and creates it. An empty
    // path goes back to the default. Returns false (and logs) when the folder cannot be created.
    static bool SetPersistentDataPath(const std::string& dir);
    // Changes every time the data folder is switched, so caches of its files (the preference store)
    // know to reload.
    static std::uint64_t persistentDataPathVersion();

    // The shipped assets/ folder: $TH_ASSETS_DIR when set, else the folder given to SetAssetsRoot,
    // else the nearest folder named "assets" walking up from the executable's folder.
    static std::string assetsRoot();
    // An empty path clears the explicit root.
    static void SetAssetsRoot(const std::string& dir);
    // The nearest folder named "assets" in startDir or one of its parents.
    static std::optional<std::string> FindAssetsAbove(const std::string& startDir);
    static std::string streamingAssetsPath();
    static std::string resourcesRoot();
};

}  // namespace th
