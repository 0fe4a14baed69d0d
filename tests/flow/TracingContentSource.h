#pragma once

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "content/FileContentSource.h"

namespace th::test {

// The shipped content, with every request written down in order ("scene Scene/UI", "unload
// Scene/Home", "instantiate UI/HomeUI/HomeUI", "asset Shader/svc", "initialize", "catalogs"). A hook
// sees each request as it is made, before anything loads.
class TracingContentSource : public ContentSource {
public:
    std::vector<std::string> requests;
    std::function<void(const std::string&)> onRequest;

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
        return files_.Initialize();
    }
    Task<ContentHandle> CheckForCatalogUpdates() override {
        Note("catalogs");
        return files_.CheckForCatalogUpdates();
    }
    Task<LoadedScene> LoadScene(std::string key, LoadSceneMode mode, bool activateOnLoad,
                                int priority) override {
        Note(std::string(mode == LoadSceneMode::Single ? "single " : "scene ") + key);
        return files_.LoadScene(key, mode, activateOnLoad, priority);
    }
    Task<void> UnloadScene(LoadedScene scene) override {
        Note("unload " + scene.handle.key());
        return files_.UnloadScene(scene);
    }
    Task<ContentInstance> Instantiate(std::string key, Transform* parent, bool worldSpace,
                                      bool track) override {
        Note("instantiate " + key);
        return files_.Instantiate(key, parent, worldSpace, track);
    }
    Task<ContentHandle> LoadAsset(std::string key, std::type_index type) override {
        Note("asset " + key);
        return files_.LoadAsset(key, type);
    }

private:
    void Note(std::string request) {
        requests.push_back(request);
        if (onRequest) onRequest(request);
    }

    FileContentSource files_;
};

}  // namespace th::test
