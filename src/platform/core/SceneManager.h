#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Scene.h"
#include "platform/core/Signal.h"

namespace th {

class GameObject;
struct SceneData;

enum class LoadSceneMode { Single = 0, Additive = 1 };

// Fills a scene being loaded: objects created while it runs go into that scene. Returns false (after
// logging why) when the scene cannot be built; nothing it created is kept.
using SceneBuilder = std::function<bool(Scene)>;

struct SceneSource {
    std::string name;
    std::string path;
    SceneBuilder build;
};

// Scene loading as the game expects it: a build list (0 the start scene, 1 the main scene), named
// scenes, single and additive loads, held activation, unloads, the active scene and notifications.
class SceneManager {
public:
    static void SetBuildList(std::vector<SceneSource> scenes);
    static void RegisterScene(SceneSource scene);
    // Consulted for names neither in the build list nor registered (the scene file loader plugs in here).
    static void SetSceneResolver(std::function<std::optional<SceneSource>(const std::string&)> resolver);
    static int sceneCountInBuildSettings();

    // Loads at the start of the next frame.
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    // An empty scene, loaded at once (additively).
    static Scene CreateScene(const std::string& name);

    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    // Loaded scenes, not counting the scene of objects kept across loads.
    static int sceneCount();
    static Scene GetSceneAt(int index);
    static Scene GetSceneByName(std::string_view name);
    static Scene GetSceneByBuildIndex(int buildIndex);
    static void DontDestroyOnLoad(GameObject* go);

    static Signal<Scene, LoadSceneMode>& sceneLoaded();
    static Signal<Scene>& sceneUnloaded();
    static Signal<Scene, Scene>& activeSceneChanged();

    // Frames an asynchronous load spends before reaching 0.9 (default 2).
    static void SetAsyncLoadFrames(int frames);

    // --- engine internals ---
    static SceneData* data(int handle);
    static SceneData* sceneForNewObjects();
    static GameObject* FindActiveObject(std::string_view nameOrPath);
    static void AdvanceOperations();
    static void ResetForEngine();
    static void UnloadEverything();
};

}  // namespace th
