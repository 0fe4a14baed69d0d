/*
 * Reads the SDK settings from a JSON file in the data folder, falling back to default values
 * silently when there is no text to read and with a logged error when the text does not parse.
 */
#include "platform/sdk/SdkSettings.h"

#include "platform/log/Debug.h"
#include "platform/serial/JsonUtility.h"
#include "platform/storage/File.h"
#include "platform/storage/Storage.h"

namespace th {

SdkSettings SdkSettings::Load() {
    std::string path = Storage::persistentDataPath() + "/" + std::string(kFileName);
    auto text = File::ReadAllText(path);
    if (!text) return {};
    auto parsed = JsonUtility::FromJson<SdkSettings>(*text);
    if (!parsed) {
        Debug::LogError("SDK settings " + path + " unreadable, using the defaults: " + parsed.error);
        return {};
    }
    return *parsed;
}

}  // namespace th
