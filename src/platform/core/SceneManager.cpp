/*
 * Keeps the table of scenes and carries out loads and unloads as a queue. A valid request only
 * adds a PendingOp; AdvanceOperations works the queue from the front, building and waking scenes
 * through ActivateLoad and tearing them down through UnloadNow. The state sits in the one
 * SceneState behind Scenes(), where handle 0 stands for no scene. A Scene value carries just a
 * handle and looks the record up when asked, so it turns invalid by itself once the record is
 * erased.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>
#include <deque>
#include <map>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneData.h"
#include "platform/log/Debug.h"

namespace th {

namespace {

struct PendingOp {
    enum class Kind { Load, Unload } kind = Kind::Load;
    std::shared_ptr<AsyncOperation> op;
    SceneSource source;
    int buildIndex = -1;
    LoadSceneMode mode = LoadSceneMode::Single;
    int framesLoaded = 0;
    int unloadHandle = 0;
};

struct SceneState {
    std::vector<SceneSource> buildList;
    std::vector<SceneSource> named;
    std::function<std::optional<SceneSource>(const std::string&)> resolver;
    std::map<int, std::unique_ptr<SceneData>> scenes;  // by handle
    std::vector<int> order;                            // load order of scenes (not the kept scene)
    // Stays 0 until DontDestroyOnLoad first needs the scene. Because this handle is kept out of
    // order, Single loads and sceneCount pass it by.
    int keptScene = 0;
    int activeScene = 0;
    int nextHandle = 0;
    // Set while a build function runs, so that sceneForNewObjects puts what it creates into the
    // scene under construction.
    SceneData* building = nullptr;
    std::deque<PendingOp> ops;
    int asyncLoadFrames = 2;
    Signal<Scene, LoadSceneMode> loaded;
    Signal<Scene> unloaded;
    Signal<Scene, Scene> activeChanged;
};

SceneState& Scenes() {
    static SceneState state;
    return state;
}

// Handles start at 1 and are not reused, which leaves 0 free for "none". The scene is not entered
// in order; callers decide when it counts as loaded. The returned pointer is good until the map
// entry is erased.
SceneData* NewScene(const std::string& name, const std::string& path, int buildIndex) {
    auto data = std::make_unique<SceneData>();
    data->handle = ++Scenes().nextHandle;
    data->name = name;
    data->path = path;
    data->buildIndex = buildIndex;
    SceneData* raw = data.get();
    Scenes().scenes[raw->handle] = std::move(data);
    return raw;
}

void RemoveScene(int handle) {
    auto& order = Scenes().order;
    order.erase(std::remove(order.begin(), order.end(), handle), order.end());
    Scenes().scenes.erase(handle);
}

// The new handle is stored before listeners run, so GetActiveScene already agrees with the event's
// second argument. Setting the same handle again raises no event.
void SetActive(int handle) {
    Scene previous(Scenes().activeScene);
    if (previous.handle() == handle) return;
    Scenes().activeScene = handle;
    Scenes().activeChanged.Invoke(previous, Scene(handle));
}

// The build list wins over registered scenes, and those over the resolver. buildIndex is -1 unless
// the match came from the build list.
std::optional<SceneSource> Resolve(const std::string& name, int& buildIndex) {
    buildIndex = -1;
    auto& list = Scenes().buildList;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].name == name || list[i].path == name) {
            buildIndex = static_cast<int>(i);
            return list[i];
        }
    }
    for (auto& s : Scenes().named)
        if (s.name == name || s.path == name) return s;
    if (Scenes().resolver) return Scenes().resolver(name);
    return std::nullopt;
}

void UnloadNow(int handle) {
    auto it = Scenes().scenes.find(handle);
    if (it == Scenes().scenes.end()) return;
    SceneData* scene = it->second.get();
    Engine::DestroyAllIn(scene);
    scene->loaded = false;
    Scene handleValue(handle);
    bool wasActive = Scenes().activeScene == handle;
    // The record goes before a successor is chosen, so order.front() cannot be the scene being
    // removed.
    RemoveScene(handle);
    if (wasActive) {
        // Cleared first, so activeChanged reports handle 0 as the previous scene rather than one
        // already erased. With no scene left in order, no event is raised.
        Scenes().activeScene = 0;
        if (!Scenes().order.empty()) SetActive(Scenes().order.front());
    }
    // By now the handle no longer resolves: listeners can compare it, but its name() gives an
    // empty string.
    Scenes().unloaded.Invoke(handleValue);
}

// Builds and activates the scene of a finished load. Returns false when the builder failed.
bool ActivateLoad(PendingOp& p) {
    SceneData* scene = NewScene(p.source.name, p.source.path, p.buildIndex);
    // Saved and restored rather than cleared, so a build started inside another one gives the
    // outer build its target back.
    SceneData* previousBuilding = Scenes().building;
    Scenes().building = scene;
    bool ok = false;
    try {
        ok = !p.source.build || p.source.build(Scene(scene->handle));
    } catch (const std::exception& e) {
        Debug::LogError("Scene '" + p.source.name + "' failed to build: " + e.what());
        ok = false;
    }
    Scenes().building = previousBuilding;
    if (!ok) {
        // Leave nothing half-built behind: the objects never woke, so they go without messages.
        Engine::DestroyAllIn(scene);
        // The scene was not yet in order, so erasing its record is enough.
        Scenes().scenes.erase(scene->handle);
        p.op->Fail("scene '" + p.source.name + "' could not be built");
        return false;
    }
    if (p.mode == LoadSceneMode::Single) {
        // Old scenes are unloaded only after the new one has been built, so a failed build leaves
        // them in place. The list is copied because UnloadNow erases from order, and the new scene
        // joins order afterwards so that it is not among those unloaded.
        std::vector<int> old = Scenes().order;
        for (int h : old)
            UnloadNow(h);
    }
    Scenes().order.push_back(scene->handle);
    scene->loaded = true;
    scene->activated = true;
    // Waking one root can destroy or reparent another, or change scene->roots. Holding handles
    // lets the loop skip objects that have died, and the parent check skips those that are no
    // longer roots.
    std::vector<std::shared_ptr<ObjectHandle>> roots;
    for (GameObject* go : scene->roots)
        roots.push_back(go->handle());
    for (auto& h : roots) {
        auto* go = static_cast<GameObject*>(h->object);
        if (go && go->activeSelf() && !go->transform()->parent()) Engine::OnBecameActive(go);
    }
    if (p.mode == LoadSceneMode::Single || Scenes().activeScene == 0) SetActive(scene->handle);
    p.op->SetScene(Scene(scene->handle));
    return true;
}

// Nothing is built here, even for LoadScene: immediate only presets framesLoaded, so the load
// needs no waiting frames once it reaches the front. An unknown scene gives back an operation that
// has already failed and finished, and does not enter the queue.
std::shared_ptr<AsyncOperation> QueueLoad(std::optional<SceneSource> source, int buildIndex,
                                          LoadSceneMode mode, const std::string& what, bool immediate) {
    auto op = std::make_shared<AsyncOperation>();
    if (!source) {
        Debug::LogError("Scene '" + what +
                        "' couldn't be loaded because it has not been added to the build list or registered");
        op->Fail("unknown scene '" + what + "'");
        op->Finish();
        return op;
    }
    PendingOp p;
    p.kind = PendingOp::Kind::Load;
    p.op = op;
    p.source = std::move(*source);
    p.buildIndex = buildIndex;
    p.mode = mode;
    p.framesLoaded = immediate ? Scenes().asyncLoadFrames : 0;
    Scenes().ops.push_back(std::move(p));
    return op;
}

}  // namespace

void SceneData::RemoveRoot(GameObject* go) {
    roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
}

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> cb) {
    if (done_) {
        cb(*this);
    } else {
        completed_.push_back(std::move(cb));
    }
}

// done_ is set and the list moved out before the callbacks run, so one that calls OnCompleted
// again is served at once instead of changing the list being walked.
void AsyncOperation::Finish() {
    progress_ = 1.0f;
    done_ = true;
    auto callbacks = std::move(completed_);
    completed_.clear();
    for (auto& cb : callbacks)
        cb(*this);
}

void SceneManager::SetBuildList(std::vector<SceneSource> scenes) {
    Scenes().buildList = std::move(scenes);
}
// A registered scene of the same name is replaced; paths are not compared.
void SceneManager::RegisterScene(SceneSource scene) {
    auto& named = Scenes().named;
    named.erase(std::remove_if(named.begin(), named.end(),
                               [&](const SceneSource& s) { return s.name == scene.name; }),
                named.end());
    named.push_back(std::move(scene));
}
void SceneManager::SetSceneResolver(std::function<std::optional<SceneSource>(const std::string&)> resolver) {
    Scenes().resolver = std::move(resolver);
}
int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(Scenes().buildList.size());
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    int index = -1;
    std::optional<SceneSource> source = Resolve(name, index);  // sets index: resolve before passing it on
    QueueLoad(std::move(source), index, mode, name, true);
}

// An index out of range leaves src empty, which QueueLoad reports as an unknown scene such as
// "#7".
void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    std::optional<SceneSource> src;
    if (buildIndex >= 0 && buildIndex < sceneCountInBuildSettings())
        src = Scenes().buildList[static_cast<size_t>(buildIndex)];
    QueueLoad(src, buildIndex, mode, "#" + std::to_string(buildIndex), true);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    int index = -1;
    std::optional<SceneSource> source = Resolve(name, index);
    return QueueLoad(std::move(source), index, mode, name, false);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    std::optional<SceneSource> src;
    if (buildIndex >= 0 && buildIndex < sceneCountInBuildSettings())
        src = Scenes().buildList[static_cast<size_t>(buildIndex)];
    return QueueLoad(src, buildIndex, mode, "#" + std::to_string(buildIndex), false);
}

// Validity is checked now and again when the operation runs, since an earlier one in the queue may
// remove the scene first. The kept scene cannot be unloaded this way.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
    auto op = std::make_shared<AsyncOperation>();
    if (!scene.IsValid() || scene.handle() == Scenes().keptScene) {
        Debug::LogError("Unloading an invalid scene");
        op->Fail("invalid scene");
        op->Finish();
        return op;
    }
    PendingOp p;
    p.kind = PendingOp::Kind::Unload;
    p.op = op;
    p.unloadHandle = scene.handle();
    Scenes().ops.push_back(std::move(p));
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    return UnloadSceneAsync(GetSceneByName(name));
}

Scene SceneManager::CreateScene(const std::string& name) {
    SceneData* scene = NewScene(name, "", -1);
    scene->loaded = true;
    scene->activated = true;
    Scenes().order.push_back(scene->handle);
    if (Scenes().activeScene == 0) SetActive(scene->handle);
    return Scene(scene->handle);
}

Scene SceneManager::GetActiveScene() {
    return Scene(Scenes().activeScene);
}

bool SceneManager::SetActiveScene(Scene scene) {
    SceneData* d = data(scene.handle());
    if (!d || !d->loaded || d->keepAlive) return false;
    SetActive(scene.handle());
    return true;
}

int SceneManager::sceneCount() {
    return static_cast<int>(Scenes().order.size());
}

Scene SceneManager::GetSceneAt(int index) {
    if (index < 0 || index >= sceneCount()) return Scene();
    return Scene(Scenes().order[static_cast<size_t>(index)]);
}

Scene SceneManager::GetSceneByName(std::string_view name) {
    for (int h : Scenes().order)
        if (Scenes().scenes[h]->name == name) return Scene(h);
    return Scene();
}

Scene SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (int h : Scenes().order)
        if (Scenes().scenes[h]->buildIndex == buildIndex) return Scene(h);
    return Scene();
}

void SceneManager::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    Transform* root = go->transform()->root();
    if (root != go->transform()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects");
        return;
    }
    if (Scenes().keptScene == 0) {
        SceneData* kept = NewScene("DontDestroyOnLoad", "", -1);
        kept->loaded = true;
        kept->activated = true;
        kept->keepAlive = true;
        Scenes().keptScene = kept->handle;
    }
    SceneData* kept = data(Scenes().keptScene);
    // Already kept: stopping here avoids a second entry in roots.
    if (go->sceneData_ == kept) return;
    if (go->sceneData_) go->sceneData_->RemoveRoot(go);
    // The whole subtree changes scene, while just its top joins the root list.
    Transform::SetSceneOfSubtree(go->transform(), kept);
    kept->roots.push_back(go);
}

Signal<Scene, LoadSceneMode>& SceneManager::sceneLoaded() {
    return Scenes().loaded;
}
Signal<Scene>& SceneManager::sceneUnloaded() {
    return Scenes().unloaded;
}
Signal<Scene, Scene>& SceneManager::activeSceneChanged() {
    return Scenes().activeChanged;
}

void SceneManager::SetAsyncLoadFrames(int frames) {
    // At least 1, because AdvanceOperations divides by it.
    Scenes().asyncLoadFrames = std::max(1, frames);
}

SceneData* SceneManager::data(int handle) {
    auto it = Scenes().scenes.find(handle);
    return it == Scenes().scenes.end() ? nullptr : it->second.get();
}

// Tries the scene being built, then the active one, and creates an "Untitled" scene only when
// neither exists.
SceneData* SceneManager::sceneForNewObjects() {
    if (Scenes().building) return Scenes().building;
    if (SceneData* active = data(Scenes().activeScene)) return active;
    return data(CreateScene("Untitled").handle());
}

// Without a slash, searches each tree depth first, a parent before its children, and skips the
// subtree of an inactive object. With one, "A/B/C" takes active roots named A and asks
// Transform::Find for "B/C"; if that yields no active object, later roots of the same name get a
// try. The kept scene comes last.
GameObject* SceneManager::FindActiveObject(std::string_view nameOrPath) {
    std::vector<int> handles = Scenes().order;
    if (Scenes().keptScene) handles.push_back(Scenes().keptScene);
    size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    std::function<GameObject*(GameObject*)> search = [&](GameObject* go) -> GameObject* {
        if (!go->activeInHierarchy()) return nullptr;
        if (go->name() == nameOrPath) return go;
        for (Transform* child : go->transform()->children())
            if (GameObject* f = search(child->gameObject())) return f;
        return nullptr;
    };
    for (int h : handles) {
        SceneData* scene = data(h);
        if (!scene || !scene->activated) continue;
        for (GameObject* root : scene->roots) {
            if (slash != std::string_view::npos) {
                if (root->name() != first || !root->activeInHierarchy()) continue;
                Transform* t = root->transform()->Find(nameOrPath.substr(slash + 1));
                if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
            } else if (GameObject* f = search(root)) {
                return f;
            }
        }
    }
    return nullptr;
}

// Runs once per frame, before Start. Operations complete in the order they were asked for: a load
// held at 0.9 keeps every later operation waiting, as the game's loading screen relies on.
void SceneManager::AdvanceOperations() {
    auto& ops = Scenes().ops;
    // With asyncLoadFrames at 2, an async load shows 0.45 after the first call and 0.9 after the
    // second. Queued loads count their frames side by side, although they complete one by one.
    for (PendingOp& p : ops) {
        if (p.kind == PendingOp::Kind::Load && p.framesLoaded < Scenes().asyncLoadFrames) {
            ++p.framesLoaded;
            p.op->SetProgress(0.9f * static_cast<float>(p.framesLoaded) /
                              static_cast<float>(Scenes().asyncLoadFrames));
        }
    }
    // Operations asked for by callbacks below wait for the next frame.
    size_t budget = ops.size();
    while (budget-- > 0 && !ops.empty()) {
        PendingOp& front = ops.front();
        bool ready = front.kind == PendingOp::Kind::Unload ||
                     (front.framesLoaded >= Scenes().asyncLoadFrames && front.op->allowSceneActivation());
        if (!ready) break;
        // Taken off the queue before it runs, so callbacks that add operations meet a queue
        // without it.
        PendingOp done = std::move(front);
        ops.pop_front();
        if (done.kind == PendingOp::Kind::Unload) {
            if (data(done.unloadHandle)) {
                UnloadNow(done.unloadHandle);
            } else {
                done.op->Fail("scene already unloaded");
            }
            done.op->Finish();
        } else if (ActivateLoad(done)) {
            // sceneLoaded listeners run before the operation's own callbacks, and both after the
            // scene's objects were woken.
            Scenes().loaded.Invoke(done.op->scene(), done.mode);
            done.op->Finish();
        } else {
            done.op->Finish();
        }
    }
}

// nextHandle is left alone, so Scene values held from before the reset cannot match a new scene.
void SceneManager::ResetForEngine() {
    SceneState& s = Scenes();
    s.scenes.clear();
    s.order.clear();
    s.keptScene = 0;
    s.activeScene = 0;
    s.building = nullptr;
    s.ops.clear();
    s.asyncLoadFrames = 2;
    s.loaded.Clear();
    s.unloaded.Clear();
    s.activeChanged.Clear();
    s.buildList.clear();
    s.named.clear();
    s.resolver = nullptr;
    // Comes after the signals are cleared, so its activeChanged reaches no earlier listener. As
    // activeScene is 0, the new scene becomes the active one.
    CreateScene("Untitled");
}

void SceneManager::UnloadEverything() {
    std::vector<int> handles = Scenes().order;
    if (Scenes().keptScene) handles.push_back(Scenes().keptScene);
    for (int h : handles)
        UnloadNow(h);
    Scenes().keptScene = 0;
}

// This and the accessors below look the handle up afresh and fall back to an empty value, or -1
// for buildIndex, once the scene is gone.
bool Scene::IsValid() const {
    return SceneManager::data(handle_) != nullptr;
}
std::string Scene::name() const {
    SceneData* d = SceneManager::data(handle_);
    return d ? d->name : std::string();
}
std::string Scene::path() const {
    SceneData* d = SceneManager::data(handle_);
    return d ? d->path : std::string();
}
int Scene::buildIndex() const {
    SceneData* d = SceneManager::data(handle_);
    return d ? d->buildIndex : -1;
}
bool Scene::isLoaded() const {
    SceneData* d = SceneManager::data(handle_);
    return d && d->loaded;
}
int Scene::rootCount() const {
    SceneData* d = SceneManager::data(handle_);
    return d ? static_cast<int>(d->roots.size()) : 0;
}
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    SceneData* d = SceneManager::data(handle_);
    return d ? d->roots : std::vector<GameObject*>();
}

}  // namespace th
