/*
 * Turns scene keys into sources the scene manager can build, and builds them from JSON files. A
 * source holds a callback that runs Build when the scene is wanted: text comes from the asset
 * resolver, is parsed, and goes to a SceneLoader. Build hands its errors back to the caller, and
 * the callback is what logs them.
 */
#include "platform/scene/SceneFiles.h"

#include "platform/log/Debug.h"
#include "platform/scene/SceneAssets.h"
#include "platform/scene/SceneLoader.h"
#include "platform/serial/JsonUtility.h"

namespace th {

std::string SceneFiles::SceneName(std::string_view key) {
    auto slash = key.rfind('/');
    return std::string(slash == std::string_view::npos ? key : key.substr(slash + 1));
}

SceneSource SceneFiles::Source(const std::string& key) {
    SceneSource source;
    source.name = SceneName(key);
    source.path = key;
    // The key is captured by value because the callback can run long after the caller's string is
    // gone.
    source.build = [key](Scene) {
        std::vector<SceneError> errors;
        if (Build(key, errors)) return true;
        Debug::LogError("Scene '" + key + "' could not be loaded:");
        for (const SceneError& error : errors)
            Debug::LogError("  " + error.ToString());
        return false;
    };
    return source;
}

void SceneFiles::Install() {
    SceneManager::SetSceneResolver([](const std::string& name) -> std::optional<SceneSource> {
        std::string error;
        // This checks existence alone, so a malformed file still resolves and fails later, when
        // its source is built.
        if (!SceneAssets::resolver().Exists(AssetType::Scene, name, error)) return std::nullopt;
        return Source(name);
    });
}

void SceneFiles::SetBuildList(const std::vector<std::string>& keys) {
    std::vector<SceneSource> sources;
    sources.reserve(keys.size());
    for (const std::string& key : keys)
        sources.push_back(Source(key));
    SceneManager::SetBuildList(std::move(sources));
}

bool SceneFiles::Build(std::string_view key, std::vector<SceneError>& errors) {
    errors.clear();
    std::string message;
    auto text = SceneAssets::resolver().LoadText(AssetType::Scene, key, message);
    if (!text) {
        errors.push_back(SceneError{SceneErrorKind::MissingAsset, "", "", "", message});
        return false;
    }
    auto parsed = JsonUtility::Parse(text->text);
    if (!parsed) {
        errors.push_back(SceneError{SceneErrorKind::Parse, text->file, "", "", parsed.error});
        return false;
    }
    SceneLoader loader;
    bool ok = loader.BuildScene(*parsed, text->file);
    // The errors are copied out because the loader that owns them ends with this function.
    errors = loader.errors();
    if (!ok) loader.DestroyBuilt();
    return ok;
}

}  // namespace th
