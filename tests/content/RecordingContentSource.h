/*
 * Stands in for real content so that a test can see what a loader asks for and hands back. Each
 * operation notes its request, waits one frame and returns a handle or, for an unknown template,
 * throws. Releasing a handle made with Counter adds its key to a shared list, which ReleasesOf
 * then counts.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/ContentError.h"
#include "content/ContentSource.h"
#include "platform/async/Tasks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace th::test {

// A content source that records every key asked for. Templates are plain objects named after their
// key (unknown keys fail); every release is counted per key.
class RecordingContentSource : public ContentSource {
public:
    struct Request {
        // Initialize and CheckForCatalogUpdates are noted too, as "initialize" and "catalogs" with
        // an empty key.
        std::string what;  // "scene", "unload", "instantiate", "asset"
        std::string key;
        LoadSceneMode mode = LoadSceneMode::Single;
        bool activateOnLoad = false;
        int priority = 0;
    };

    std::vector<Request> requests;
    std::vector<std::string> knownTemplates;
    // Shared with the release callbacks, so a handle that outlives this source can still note its
    // release.
    std::shared_ptr<std::vector<std::string>> released = std::make_shared<std::vector<std::string>>();

    int ReleasesOf(const std::string& key) const {
        int n = 0;
        for (const std::string& k : *released)
            n += k == key ? 1 : 0;
        return n;
    }

    Task<void> Initialize() override {
        requests.push_back({"initialize", ""});
        co_await Tasks::NextFrame();
    }
    Task<ContentHandle> CheckForCatalogUpdates() override {
        requests.push_back({"catalogs", ""});
        co_await Tasks::NextFrame();
        // No release callback is given here, so this handle never appears in the released list.
        co_return ContentHandle("CheckCatalogs", std::vector<std::string>{"remote"}, nullptr);
    }
    Task<LoadedScene> LoadScene(std::string key, LoadSceneMode mode, bool activateOnLoad,
                                int priority) override {
        // Noted before the first wait, so loads started one after another appear in the order of
        // the calls. The key is taken by value because the coroutine still needs it after the
        // wait.
        requests.push_back({"scene", key, mode, activateOnLoad, priority});
        co_await Tasks::NextFrame();
        co_return LoadedScene{Scene(), nullptr, ContentHandle(key, {}, Counter(key))};
    }
    Task<void> UnloadScene(LoadedScene scene) override {
        requests.push_back({"unload", scene.handle.key()});
        co_await Tasks::NextFrame();
        scene.handle.Release();
    }
    Task<ContentInstance> Instantiate(std::string key, Transform* parent, bool, bool) override {
        requests.push_back({"instantiate", key});
        co_await Tasks::NextFrame();
        bool known = false;
        // The list is read after the wait, so a template added before that frame still counts as
        // known.
        for (const std::string& k : knownTemplates)
            known = known || k == key;
        if (!known) throw ContentError("no template '" + key + "'");
        Ptr<GameObject> object = GameObject::Create(key, parent);
        auto count = Counter(key);
        // Releasing the handle counts the key and destroys the object. When the release comes from
        // the object's own destruction, the check skips a second Destroy.
        co_return ContentInstance{object, ContentHandle(key, object, [object, count] {
                                      count();
                                      if (object && !object->isDestroying()) Object::Destroy(object.get());
                                  })};
    }
    Task<ContentHandle> LoadAsset(std::string key, AssetRequest) override {
        requests.push_back({"asset", key});
        co_await Tasks::NextFrame();
        co_return ContentHandle(key, {}, Counter(key));
    }

private:
    std::function<void()> Counter(const std::string& key) {
        auto list = released;
        return [list, key] { list->push_back(key); };
    }
};

}  // namespace th::test
