/*
 * Keeps typed key-value settings in memory and stores them as one JSON file. Each public method
 * except filePath locks the state's mutex and goes through Loaded, which reads the file on first
 * use or after the data folder changes. Setters and deletes change only the map and mark it dirty;
 * Save writes it out. The mutex is not recursive and stays held during file work, so a File change
 * listener must not call the locking methods here.
 */
#include "platform/storage/PlayerPrefs.h"
#include "platform/core/Portable.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <variant>

#include "platform/log/Debug.h"
#include "platform/storage/File.h"
#include "platform/storage/Storage.h"

namespace th {

namespace {

using Value = std::variant<int, float, std::string>;
using Json = nlohmann::json;

// File layout: {"int": {key: n}, "float": {key: x}, "string": {key: "s"}}. Floats are written as
// their shortest round-trip text; values JSON numbers cannot hold are written as strings.
constexpr const char* kFileName = "prefs.json";

// One map holds all three types, so a key has a single value and storing another type replaces it.
// loadedVersion is empty until the first load, and dirty means the map has changes that Save has
// not written.
struct PrefsState {
    std::mutex mutex;
    std::map<std::string, Value> values;
    std::optional<std::uint64_t> loadedVersion;
    bool dirty = false;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

std::string PrefsPath() {
    return Storage::persistentDataPath() + "/" + kFileName;
}

// Going through text keeps the file short: 0.1f widened directly to double would print as
// 0.10000000149011612, while its shortest text "0.1" gives the double 0.1. NaN and the infinities
// become strings, which FloatFromJson maps back.
Json FloatToJson(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char text[32];
    auto result = ToChars(text, text + sizeof(text), value);
    *result.ptr = '\0';
    // The shortest float text read back as a double rounds to the same float on load.
    return std::strtod(text, nullptr);
}

std::optional<float> FloatFromJson(const Json& json) {
    // Whole numbers are accepted too, so a hand-edited 3 loads as 3.0f.
    if (json.is_number()) return static_cast<float>(json.get<double>());
    if (json.is_string()) {
        const std::string& text = json.get_ref<const std::string&>();
        if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (text == "Infinity") return std::numeric_limits<float>::infinity();
        if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
    }
    return std::nullopt;
}

std::optional<int> IntFromJson(const Json& json) {
    if (json.is_number_integer()) {
        std::int64_t n = json.get<std::int64_t>();
        // Compared as 64-bit values before narrowing, so 3000000000 gives nothing instead of
        // wrapping to a negative int.
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) {
            return static_cast<int>(n);
        }
    } else if (json.is_number_unsigned()) {
        std::uint64_t n = json.get<std::uint64_t>();
        if (n <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(n);
    }
    return std::nullopt;
}

// Throws std::runtime_error describing the first problem found.
std::map<std::string, Value> ParsePrefs(const std::string& text) {
    // Malformed text throws an exception derived from std::exception, which LoadFromDisk catches
    // together with the errors thrown below.
    Json root = Json::parse(text);
    if (!root.is_object()) throw std::runtime_error("top level is not an object");
    std::map<std::string, Value> values;
    auto section = [&](const char* name) -> const Json* {
        auto it = root.find(name);
        // A missing section is allowed and simply adds no values; a section of the wrong type is
        // an error.
        if (it == root.end()) return nullptr;
        if (!it->is_object()) throw std::runtime_error(std::string("\"") + name + "\" is not an object");
        return &*it;
    };
    auto bad = [](const std::string& key) { return std::runtime_error("bad value for key \"" + key + "\""); };
    if (const Json* ints = section("int")) {
        for (auto& [key, json] : ints->items()) {
            std::optional<int> n = IntFromJson(json);
            // A single bad value rejects the whole file, so no partly read set of values is ever
            // returned.
            if (!n) throw bad(key);
            values[key] = *n;
        }
    }
    if (const Json* floats = section("float")) {
        for (auto& [key, json] : floats->items()) {
            std::optional<float> x = FloatFromJson(json);
            if (!x) throw bad(key);
            values[key] = *x;
        }
    }
    // Sections are read as int, float, string into one map. A key present in several keeps the
    // last one read, so "a" under both "int" and "string" loads as the string.
    if (const Json* strings = section("string")) {
        for (auto& [key, json] : strings->items()) {
            if (!json.is_string()) throw bad(key);
            values[key] = json.get<std::string>();
        }
    }
    return values;
}

std::string SerializePrefs(const std::map<std::string, Value>& values) {
    // All three sections are created up front, so they appear in the file even when empty.
    Json root = {{"int", Json::object()}, {"float", Json::object()}, {"string", Json::object()}};
    for (const auto& [key, value] : values) {
        if (const int* n = std::get_if<int>(&value)) {
            root["int"][key] = *n;
        } else if (const float* x = std::get_if<float>(&value)) {
            root["float"][key] = FloatToJson(*x);
        } else {
            root["string"][key] = std::get<std::string>(value);
        }
    }
    return root.dump(2) + "\n";
}

// Resets the state first, so values from a previous data folder never mix with the new ones. A
// file that gives no text leaves the map empty and is not treated as corrupt.
void LoadFromDisk(PrefsState& s) {
    s.values.clear();
    s.dirty = false;
    std::string path = PrefsPath();
    std::optional<std::string> text = File::ReadAllText(path);
    if (!text) return;
    try {
        s.values = ParsePrefs(*text);
    } catch (const std::exception& error) {
        s.values.clear();
        std::string aside = path + ".corrupt";
        Debug::LogWarning("PlayerPrefs: " + path + " is corrupt (" + error.what() + "); moved to " + aside +
                          " and starting empty");
        // Moving the bad file aside keeps its content, since the next Save would otherwise replace
        // it. An earlier ".corrupt" file is overwritten.
        File::Move(path, aside);
    }
}

// Loads on first use and whenever the data folder has been switched since the last load.
PrefsState& Loaded() {
    PrefsState& s = State();
    std::uint64_t version = Storage::persistentDataPathVersion();
    // An empty loadedVersion differs from every version, so the first call always loads. A missing
    // or corrupt file still counts as loaded and is not tried again until the version changes.
    if (s.loadedVersion != version) {
        if (s.loadedVersion && s.dirty) {
            Debug::LogWarning("PlayerPrefs: unsaved changes dropped because the data folder changed");
        }
        s.loadedVersion = version;
        LoadFromDisk(s);
    }
    return s;
}

// Returns a value only when the stored type is exactly T; nothing is converted. After SetInt("a",
// 3), GetFloat("a") returns its default. The caller must hold the mutex, as for Loaded and Store.
template <typename T>
std::optional<T> Lookup(const std::string& key) {
    PrefsState& s = Loaded();
    auto it = s.values.find(key);
    if (it == s.values.end()) return std::nullopt;
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    return std::nullopt;
}

void Store(const std::string& key, Value value) {
    PrefsState& s = Loaded();
    s.values[key] = std::move(value);
    // Set even when the new value equals the old one, so the next Save writes the file again.
    s.dirty = true;
}

}  // namespace

void PlayerPrefs::SetString(const std::string& key, std::string_view value) {
    std::lock_guard lock(State().mutex);
    Store(key, std::string(value));
}

std::string PlayerPrefs::GetString(const std::string& key, std::string_view defaultValue) {
    std::lock_guard lock(State().mutex);
    return Lookup<std::string>(key).value_or(std::string(defaultValue));
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    std::lock_guard lock(State().mutex);
    Store(key, value);
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    std::lock_guard lock(State().mutex);
    return Lookup<int>(key).value_or(defaultValue);
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    std::lock_guard lock(State().mutex);
    Store(key, value);
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    std::lock_guard lock(State().mutex);
    return Lookup<float>(key).value_or(defaultValue);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    std::lock_guard lock(State().mutex);
    // True for a value of any type, so a getter of another type can still return its default for
    // this key.
    return Loaded().values.count(key) > 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    std::lock_guard lock(State().mutex);
    PrefsState& s = Loaded();
    // Removing an absent key changes nothing and causes no write.
    if (s.values.erase(key) > 0) s.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    std::lock_guard lock(State().mutex);
    PrefsState& s = Loaded();
    s.values.clear();
    // Marked dirty even if the map was already empty, so the next Save writes a file with three
    // empty sections.
    s.dirty = true;
}

bool PlayerPrefs::Save() {
    std::lock_guard lock(State().mutex);
    // Loading comes before the dirty check. If the data folder changed, pending changes are
    // dropped here and Save returns true without writing the old values into the new folder.
    PrefsState& s = Loaded();
    if (!s.dirty) return true;
    // On failure dirty stays set, so a later Save tries again with the values still in memory.
    if (!File::WriteAllText(PrefsPath(), SerializePrefs(s.values))) return false;
    s.dirty = false;
    return true;
}

std::string PlayerPrefs::filePath() {
    // Needs no lock because it reads none of the guarded state. The result follows the current
    // data folder, so it can change between calls.
    return PrefsPath();
}

}  // namespace th
