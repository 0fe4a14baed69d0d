/*
 * Lays an optional JSON file in the persistent data folder over the built-in defaults. A missing
 * file, text that is not a JSON object and a value of the wrong type each give back the plain
 * defaults, so a caller never receives half of a file.
 */
#include "devlink/DevLinkSettings.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/log/Debug.h"
#include "platform/storage/File.h"
#include "platform/storage/Storage.h"

namespace th {

DevLinkSettings DevLinkSettings::Load() {
    DevLinkSettings settings;
    std::string path = Storage::persistentDataPath() + "/devlink.json";
    std::optional<std::string> text = File::ReadAllText(path);
    if (!text) return settings;
    // With exceptions turned off, malformed text parses to a discarded value. That value is not an
    // object, so the check below catches bad syntax as well as a top-level array or number.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        Debug::LogWarning("Developer link settings " + path + " are not a JSON object; using the defaults");
        return settings;
    }
    try {
        // A name absent from the file keeps its default: {"discoveryPort": 9000} changes the port
        // alone.
        settings.key = json.value("key", settings.key);
        settings.discoveryAddress = json.value("discoveryAddress", settings.discoveryAddress);
        settings.discoveryPort = json.value("discoveryPort", settings.discoveryPort);
        settings.bindAddress = json.value("bindAddress", settings.bindAddress);
        settings.maxFileBytes = json.value("maxFileBytes", settings.maxFileBytes);
    } catch (const nlohmann::json::exception&) {
        // The message could quote the key's value: say only which file is wrong.
        Debug::LogWarning("Developer link settings " + path +
                          " have a value of the wrong type; using the defaults");
        // The fields read before the bad one are already overwritten in settings, so a fresh
        // object is returned.
        return DevLinkSettings();
    }
    return settings;
}

bool DevLinkSettings::IsBroadcastAddress(const std::string& address) {
    return address == "255.255.255.255" || address.ends_with(".255");
}

}  // namespace th
