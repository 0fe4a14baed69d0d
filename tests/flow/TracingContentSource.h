#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "content/AssetContentSource.h"
#include "content/FileContentSource.h"

namespace th::test {

// The shipped content through the keyed asset system, with every request written down in order
// ("single Scene/UI", "scene Scene/Home", "unload Scene/Home", "instantiate UI/HomeUI/HomeUI", "asset
// Shader/svc", "initialize", "catalogs"). A hook sees each request as it is made, before anything
// loads. Scenes a test builds in code (rooms the assets do not ship yet) load from the scene manager.
class TracingContentSource : public ContentSource {
public:
    std::vector<std::string> requests;
    std::function<void(const std::string&)> onRequest;
    std::set<std::string> codeScenes;

    // Index of the first request equal to `request`, or -1.
    int IndexOf(const std::string& request) const {
        for (size_t i = 0; i < requests.size(); ++i)
            if (requests[i] == request) return static_cast<int>(i);
        return -1;
    }
    int CountOf(const std::string& request) const {
        int n = 0;
        for (const std::string& r : requests)
            n += r == request ? 1 : 0;
        return n;
    }

    Task<void> Initialize() override {
        Note("initialize");
        return assets_.Initialize();
    }
    Task<ContentHandle> CheckForCatalogUpdates() override {
        Note("catalogs");
        return assets_.CheckForCatalogUpdates();
    }
    Task<LoadedScene> LoadScene(std::string key, LoadSceneMode mode, bool activateOnLoad,
                                int priority) override {
        Note(std::string(mode == LoadSceneMode::Single ? "single " : "scene ") + key);
        return Of(key).LoadScene(key, mode, activateOnLoad, priority);
    }
    Task<void> UnloadScene(LoadedScene scene) override {
        Note("unload " + scene.handle.key());
        return Of(scene.handle.key()).UnloadScene(scene);
    }
    Task<ContentInstance> Instantiate(std::string key, Transform* parent, bool worldSpace,
                                      bool track) override {
        Note("instantiate " + key);
        return assets_.Instantiate(key, parent, worldSpace, track);
    }
    Task<ContentHandle> LoadAsset(std::string key, AssetRequest request) override {
        Note("asset " + key);
        return assets_.LoadAsset(key, std::move(request));
    }

private:
    void Note(std::string request) {
        requests.push_back(request);
        if (onRequest) onRequest(request);
    }

    ContentSource& Of(const std::string& key) {
        if (codeScenes.count(key)) return files_;
        return assets_;
    }

    AssetContentSource assets_;
    FileContentSource files_;
};

}  // namespace th::test
