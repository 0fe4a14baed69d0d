#pragma once

#include <string>
#include <string_view>

namespace th {

// The engine's small key-value preference store (strings, 32-bit ints, floats), kept as
// "prefs.json" in the persistent data folder. Loaded on first use and again whenever the data folder
// is switched (unsaved changes are then dropped, with a warning). Setters only change memory; Save()
// writes the file atomically. Each key holds one type: reading it as another type gives the default.
// A file that cannot be parsed is moved aside to "prefs.json.corrupt" and the store starts empty.
// Safe to call from any thread.
class PlayerPrefs {
public:
    static void SetString(const std::string& key, std::string_view value);
    static std::string GetString(const std::string& key, std::string_view defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes pending changes; true when the file is up to date afterwards.
    static bool Save();

    static std::string filePath();
};

}  // namespace th
