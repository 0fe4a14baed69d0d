#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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
    // Tries a new file in the data folder; the cause, as the system words it, when it cannot be
    // made. From then until the folder is switched, writes into it are refused quietly (File says
    // false and logs nothing), so a read-only folder is reported once by whoever asked and the game
    // plays on without saving.
    static std::optional<std::string> CheckPersistentDataWritable();
    // Whether `path` lies in a data folder that CheckPersistentDataWritable found read-only.
    static bool IsInReadOnlyDataFolder(const std::filesystem::path& path);

    // The shipped assets/ folder: the folder given to SetAssetsRoot (the game's --assets-dir), else
    // $TH_ASSETS_DIR, else the first of LocateAssets().tried that holds the built-in resources. When
    // none does, logs (once) an error naming every place tried and answers <working folder>/assets,
    // a root that simply holds nothing.
    static std::string assetsRoot();
    // An empty path clears the explicit root.
    static void SetAssetsRoot(const std::string& dir);

    struct AssetsLookup {
        std::optional<std::string> found;  // the first folder tried that holds Resources/
        std::vector<std::string> tried;    // in the order looked at
        std::string TriedList() const;     // "a, b, c" for messages
    };
    // Where a program finds the assets on its own: the install layout beside the executable
    // (<bin>/../share/tidyhaven/assets, then <bin>/assets), the source tree the build was configured
    // from, then the nearest "assets" folder above the executable.
    static AssetsLookup LocateAssets();
    // True when dir is an assets folder: it holds the built-in resources (Resources/).
    static bool HoldsAssets(const std::string& dir);
    // The nearest folder named "assets" in startDir or one of its parents.
    static std::optional<std::string> FindAssetsAbove(const std::string& startDir);
    static std::string streamingAssetsPath();
    static std::string resourcesRoot();
};

}  // namespace th
