/*
 * Works out where content, caches and the remote catalog are found. Defaults picks the content
 * folder, lets its settings.json add the remote values, then fills the cache paths still empty.
 * The URL helpers derive the bundle folder and the hash address from the catalog URL alone.
 */
#include "platform/assets/AssetSettings.h"

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/log/Debug.h"
#include "platform/storage/File.h"
#include "platform/storage/Storage.h"

namespace th {

std::string AssetSettings::DefaultContentPath() {
    // A non-empty variable wins without a check that the folder holds a catalog.
    if (const char* env = std::getenv("TH_CONTENT_DIR"); env && *env) return env;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read, the path falls back to "content" relative to the working
    // directory.
    std::string besideExe = ec ? std::string("content") : (exe.parent_path() / "content").string();
    // An installed game keeps its content with its assets: <prefix>/bin/.. /share/tidyhaven/content.
    if (!ec && !File::Exists(besideExe + "/catalog.json")) {
        // For a program in /usr/bin this gives /usr/share/tidyhaven/content once the ".." is
        // folded.
        std::string installed = (exe.parent_path() / "../share/tidyhaven/content").lexically_normal().string();
        if (File::Exists(installed + "/catalog.json")) return installed;
    }
#ifdef TH_BUILD_CONTENT_DIR
    // Programs of a build tree other than the game (tests, tools) use the content it built.
    if (!File::Exists(besideExe + "/catalog.json") &&
        File::Exists(std::string(TH_BUILD_CONTENT_DIR) + "/catalog.json"))
        return TH_BUILD_CONTENT_DIR;
#endif
    // Returned even when no catalog was found there, so the later load error names this path.
    return besideExe;
}

AssetSettings AssetSettings::Defaults() {
    AssetSettings settings;
    settings.localContentPath = DefaultContentPath();
    settings.ReadContentSettings(settings.localContentPath);
    settings.FillDefaults();
    return settings;
}

bool AssetSettings::ReadContentSettings(const std::string& contentPath) {
    std::string path = contentPath + "/settings.json";
    std::optional<std::string> text = File::ReadAllText(path);
    if (!text) return false;
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and is caught below.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        Debug::LogError("Asset settings " + path + " are not a JSON object");
        return false;
    }
    auto url = json.find("remoteCatalogUrl");
    if (url != json.end()) {
        if (!url->is_string()) {
            Debug::LogError("Asset settings " + path + ": remoteCatalogUrl must be a string");
            return false;
        }
        remoteCatalogUrl = url->get<std::string>();
    }
    auto ca = json.find("caFile");
    if (ca != json.end()) {
        if (!ca->is_string()) {
            Debug::LogError("Asset settings " + path + ": caFile must be a string");
            return false;
        }
        caFile = ca->get<std::string>();
    }
    return true;
}

void AssetSettings::FillDefaults() {
    // Only empty paths are filled, so a path set by the caller stays and a second call changes
    // nothing.
    if (cachePath.empty()) cachePath = Storage::persistentDataPath() + "/AssetCache";
    if (catalogCachePath.empty()) catalogCachePath = Storage::persistentDataPath() + "/AssetCatalog";
}

std::string AssetSettings::remoteBaseUrl() const {
    std::size_t slash = remoteCatalogUrl.rfind('/');
    // "http://" alone has its last slash inside the scheme: no folder to speak of.
    if (slash == std::string::npos || slash < 7) return remoteCatalogUrl + "/";
    // Keeps the slash: a URL ending in "/a/catalog.json" gives one ending in "/a/".
    return remoteCatalogUrl.substr(0, slash + 1);
}

std::string AssetSettings::remoteHashUrl() const {
    constexpr std::string_view json = ".json";
    // "catalog.json" becomes "catalog.hash", while a URL with another ending gets ".hash"
    // appended.
    if (remoteCatalogUrl.size() > json.size() &&
        remoteCatalogUrl.compare(remoteCatalogUrl.size() - json.size(), json.size(), json) == 0)
        return remoteCatalogUrl.substr(0, remoteCatalogUrl.size() - json.size()) + ".hash";
    return remoteCatalogUrl + ".hash";
}

}  // namespace th
