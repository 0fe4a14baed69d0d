#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/scene/SceneError.h"
#include "platform/serial/Json.h"

namespace th {

class Component;
class ComponentType;
class GameObject;
class Transform;
struct PrefabDocument;

// Builds objects from scene and prefab documents, in two passes: every object and component first
// (prefab instances expanded, overrides applied to names, flags and layers), then every component's
// fields in file order (prefab values before the overrides of the file that places the prefab), so a
// reference can name any object of its file, wherever it stands. All errors of the documents are
// collected; after a failure the caller destroys what was built (DestroyBuilt).
//
// The loader only creates objects: the caller decides about the lifecycle (a scene being built wakes
// when the scene manager activates it; PrefabLibrary suppresses it until the instance is complete).
class SceneLoader {
public:
    // What the tree printer shows beside an object.
    struct ObjectInfo {
        std::string id;
        std::string prefab;  // the key, on the root of a prefab instance
    };

    SceneLoader();
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // A scene document, {"objects": [...]}: its objects at the root of the scene for new objects.
    bool BuildScene(const Json& document, const std::string& file);
    // The prefab of a key under `parent` (the root when null); its root, or null when it could not be
    // built at all (errors() says why; failed() may be true with a root too).
    GameObject* BuildPrefab(std::string_view key, Transform* parent);
    // A prefab document read elsewhere ({"root": {...}}), which must outlive the call; `key` is its
    // own key, for cycle detection.
    GameObject* BuildPrefabDocument(const Json& document, const std::string& file, std::string_view key,
                                    Transform* parent);

    bool failed() const { return !errors_.empty(); }
    const std::vector<SceneError>& errors() const { return errors_; }
    // The objects built at the top (scene roots, or the prefab instance root) that still exist.
    std::vector<GameObject*> builtRoots() const;
    // Destroys every object built, at once and without lifecycle messages (none were sent).
    void DestroyBuilt();
    const ObjectInfo* InfoOf(const GameObject* go) const;
    // Objects built (every one, prefab contents included).
    std::size_t objectCount() const { return objectCount_; }

private:
    struct Scope;
    struct Pending;

    GameObject* BuildObject(const Json& node, Transform* parent, Scope& scope, int depth);
    GameObject* BuildInstance(const Json& node, Transform* parent, Scope& scope, int depth);
    GameObject* BuildPrefabRoot(const Json& json, const std::string& file, std::string_view key,
                                Transform* parent, Scope*& inner, int depth);
    // Object settings shared by objects, prefab instances and overrides: name, active, layer, tag,
    // transform, rectTransform, model, components, children.
    // A fresh object (not one a prefab built) may still become a UI object.
    void ApplySettings(GameObject* go, const Json& node, Scope& scope, int depth, bool fresh);
    void ApplyOverrides(GameObject* root, const Json& overrides, Scope& inner, Scope& outer,
                        const std::string& key, int depth);
    void ApplyOverride(GameObject* target, const Json& body, Scope& outer, int depth);
    void AddComponents(GameObject* go, const Json& list, Scope& scope);
    void ApplyModel(GameObject* go, const Json& value, Scope& scope);
    void Queue(Component* component, const ComponentType* type, const Json& fields, Scope& scope);
    void ReadPendingFields();
    void RegisterId(Scope& scope, const Json& node, GameObject* go, Component* component, Scope* nested);
    GameObject* Created(GameObject* go, Transform* parent);

    std::string PathOf(const GameObject* go) const;
    // The path an object of `node` gets under `parent` (`fallback` when the node has no name).
    std::string PathUnder(const Transform* parent, const Json& node, std::string_view fallback) const;
    void Error(SceneErrorKind kind, const Scope& scope, std::string objectPath, std::string field,
               std::string message);
    // The same, placed at an object (its path is only worked out for an error).
    void Error(SceneErrorKind kind, const Scope& scope, const GameObject* go, std::string field,
               std::string message);
    Scope& NewScope(std::string file);

    Transform* topParent_ = nullptr;
    std::vector<std::shared_ptr<ObjectHandle>> roots_;
    std::deque<std::unique_ptr<Scope>> scopes_;
    std::vector<Pending> pending_;
    // The prefabs being built, outermost first.
    struct OpenPrefab {
        std::string key;
        std::string file;
    };
    std::vector<OpenPrefab> prefabStack_;
    std::vector<std::shared_ptr<const PrefabDocument>> documents_;
    std::unordered_map<const GameObject*, ObjectInfo> info_;
    std::vector<SceneError> errors_;
    std::size_t objectCount_ = 0;
};

}  // namespace th
