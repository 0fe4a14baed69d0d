/*
 * Runs the keyed asset operations: start-up from the catalogs, loads, instances, scenes, downloads
 * and cache clearing. An asynchronous facade method creates an AssetOperation, starts a coroutine
 * that will end it, and returns a handle at once. Those coroutines, except cache clearing and
 * scene unloading, first wait for initialisation, which starts by itself if nobody asked for it.
 * Loaded assets are shared by key and counted, and the releaser stored in each operation gives its
 * reference back. All of this lives in the state behind S(), which an engine reset empties.
 */
#include "platform/assets/AssetSystem.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <utility>

#include "platform/assets/AssetCache.h"
#include "platform/assets/AssetException.h"
#include "platform/assets/AssetLoadContext.h"
#include "platform/assets/AssetTypes.h"
#include "platform/assets/BundleStore.h"
#include "platform/assets/SceneAssetTypes.h"
#include "platform/assets/Sha256.h"
#include "platform/async/CompletionSource.h"
#include "platform/async/Tasks.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/http/HttpClient.h"
#include "platform/log/Debug.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/storage/File.h"
#include "platform/time/Time.h"

namespace th {

namespace {

// 16 * 1024 * 1024 = 16777216 bytes, the limit for the catalog download.
constexpr std::int64_t kMaxCatalogBytes = 16 * 1024 * 1024;
// A SHA-256 digest is 64 hex characters, so this leaves room for the white space that Trim takes
// off.
constexpr std::int64_t kMaxHashBytes = 1024;

// One asset in memory, shared by every handle that loaded it.
struct LoadedAsset {
    std::string key;
    std::shared_ptr<const AssetTypeInfo> type;
    // Untyped; code that casts it relies on type->cppType having been compared first.
    std::shared_ptr<void> object;
    std::shared_ptr<LoadedBundle> bundle;
    // Each entry stands for one reference held on that asset, given back when this one is released
    // or fails to load.
    std::vector<std::shared_ptr<LoadedAsset>> dependencies;
    // Handles, instances, scenes and dependent assets count alike. It stays 0 until loading has
    // succeeded, when the loader sets it to 1.
    int references = 0;
    // False both while loading and after a failure, so a waiter tests it again once `loaded` has
    // ended.
    bool ready = false;
    // Kept so that each waiter can throw its own exception with the same text.
    std::string error;
    // Ends when loading has ended, either way; later requests for the key wait on it.
    CompletionSource<void> loaded;
};

struct TrackedInstance {
    // Reads as null once the object is destroyed, which is how OnSceneUnloaded finds the instances
    // that went with a scene.
    Ptr<GameObject> instance;
    // Keeps the operation, and with it the asset reference, alive even when the caller has dropped
    // its handle.
    std::shared_ptr<AssetOperation> op;
};

struct LoadedSceneRecord {
    // Compared by pointer to get from a SceneInstance back to the operation that loaded it.
    std::shared_ptr<AsyncOperation> sceneOp;
    std::shared_ptr<AssetOperation> op;
};

struct SystemState {
    AssetSettings settings;
    std::shared_ptr<const Catalog> catalog;
    std::string catalogHash;       // SHA-256 of the text of the catalog in use
    std::string localCatalogHash;  // SHA-256 of the shipped catalog
    // Null until somebody starts initialisation. Starting again replaces it, and later requests
    // wait on the newest one.
    std::shared_ptr<AssetOperation> initOp;
    std::map<std::string, std::shared_ptr<LoadedAsset>> assets;
    BundleStore bundles;
    std::vector<TrackedInstance> instances;
    std::vector<LoadedSceneRecord> scenes;
    bool listening = false;  // scene-unloaded listener in place for this engine session
};

SystemState& S() {
    static SystemState state;
    return state;
}

void OnSceneUnloaded(Scene scene);

// Called by every entry point: installs the engine hooks once and the scene listener once per
// engine session (a reset clears the scene manager's listeners, and our state with them).
void Touch() {
    // Lives as long as the process, unlike `listening`, which the reset hook clears so that the
    // next call adds the scene listener again.
    static bool installed = false;
    if (!installed) {
        installed = true;
        AssetTypes::RegisterStandardTypes();
        Engine::AddResetHook([] {
            SystemState& s = S();
            s.settings = AssetSettings();
            s.catalog.reset();
            s.catalogHash.clear();
            s.localCatalogHash.clear();
            s.initOp.reset();
            s.assets.clear();
            s.bundles.Reset();
            s.instances.clear();
            s.scenes.clear();
            s.listening = false;
        });
    }
    if (!S().listening) {
        S().listening = true;
        SceneManager::sceneUnloaded().Add([](Scene scene) { OnSceneUnloaded(scene); });
    }
}

template <class T>
std::shared_ptr<AssetOperation> NewOp(std::string name) {
    return std::make_shared<AssetOperation>(std::move(name), std::type_index(typeid(T)));
}

void ReleaseFully(const std::shared_ptr<AssetOperation>& op) {
    // Drops the references others added with Acquire too: with three references it loops three
    // times. The caller must hold its own pointer to op, because the releaser may erase the one in
    // the tracking lists.
    while (!op->released())
        op->Release();
}

// --- catalogs ---

struct CachedCatalogPaths {
    std::string catalog;
    std::string state;
};

CachedCatalogPaths CachedCatalog(const AssetSettings& settings) {
    return {settings.catalogCachePath + "/catalog.json", settings.catalogCachePath + "/catalog.state.json"};
}

// Reads the shipped catalog and, when an update was downloaded for this same shipped catalog, the
// updated one instead. False with `error` when there is no usable shipped catalog.
bool LoadCatalogs(const AssetSettings& settings, std::string& error) {
    std::string path = settings.localContentPath + "/catalog.json";
    std::optional<std::string> text = File::ReadAllText(path);
    if (!text) {
        error = "no content catalog at " + path;
        return false;
    }
    std::string parseError;
    std::optional<Catalog> shipped = Catalog::Parse(*text, parseError);
    if (!shipped) {
        error = "content catalog " + path + " is malformed: " + parseError;
        return false;
    }
    // The catalog and its hashes change only from here on, so a shipped catalog that cannot be
    // read or parsed leaves the earlier ones in place.
    SystemState& s = S();
    s.settings = settings;
    s.localCatalogHash = Sha256::Hex(*text);
    s.catalogHash = s.localCatalogHash;
    s.catalog = std::make_shared<const Catalog>(std::move(*shipped));

    CachedCatalogPaths cached = CachedCatalog(settings);
    std::optional<std::string> stateText = File::ReadAllText(cached.state);
    std::optional<std::string> cachedText = File::ReadAllText(cached.catalog);
    // Both files are needed to use an update. Without them the shipped catalog set above stays,
    // which is still a success.
    if (!stateText || !cachedText) return true;
    nlohmann::json state = nlohmann::json::parse(*stateText, nullptr, false);
    // Returns true because the shipped catalog is already in use. Both files go, so the next start
    // does not look at them again.
    auto drop = [&](LogLevel level, const std::string& why) {
        Debug::Write(level, "Dropping the downloaded content catalog: " + why);
        File::Delete(cached.catalog);
        File::Delete(cached.state);
        return true;
    };
    // Made for another shipped catalog (the app was updated): expected, start again from ours.
    if (!state.is_object() || state.value("localHash", "") != s.localCatalogHash)
        return drop(LogLevel::Info, "it does not belong to this app's content");
    if (state.value("hash", "") != Sha256::Hex(*cachedText))
        return drop(LogLevel::Warning, "it does not match the hash it was downloaded with (damaged on disk)");
    std::optional<Catalog> updated = Catalog::Parse(*cachedText, parseError);
    if (!updated) return drop(LogLevel::Warning, "it is malformed: " + parseError);
    // Later update checks compare the remote hash with this one, so an update already in use is
    // not offered again.
    s.catalogHash = Sha256::Hex(*cachedText);
    s.catalog = std::make_shared<const Catalog>(std::move(*updated));
    return true;
}

Task<void> RunInitialize(std::shared_ptr<AssetOperation> op, AssetSettings settings) {
    // Waiting a frame lets the caller get its handle and add callbacks before the operation ends.
    co_await Tasks::NextFrame();
    std::string error;
    if (LoadCatalogs(settings, error)) {
        SceneAssetTypes::InstallResolver();
        op->Succeed(std::any());
    } else {
        Debug::LogError("Asset system: " + error);
        op->Fail(error);
    }
}

std::shared_ptr<AssetOperation> StartInitialize(AssetSettings settings) {
    settings.FillDefaults();
    auto op = NewOp<void>("InitializeAsync");
    // Published before the coroutine starts, so requests made in the meantime wait on this
    // operation instead of starting another.
    S().initOp = op;
    S().settings = settings;
    RunInitialize(op, std::move(settings)).Forget();
    return op;
}

// Waits for initialisation (starting it when nobody did); throws when it failed.
Task<void> EnsureReady() {
    if (!S().initOp) StartInitialize(AssetSettings::Defaults());
    // A copy of the pointer, because a reset or a new initialisation may replace S().initOp during
    // the wait.
    std::shared_ptr<AssetOperation> op = S().initOp;
    co_await op->WhenDone();
    // WhenDone also ends after a failure, so the outcome has to be looked at here.
    if (op->status() != AsyncOperationStatus::Succeeded)
        throw AssetException("the asset system could not initialise: " + op->error());
}

// Gives every request of this file the same timeouts and certificate file; only the address and
// the size limit differ.
HttpRequest RequestFor(const AssetSettings& settings, std::string url, std::int64_t maxBytes) {
    HttpRequest request;
    request.url = std::move(url);
    request.connectTimeoutMs = settings.connectTimeoutMs;
    request.timeoutMs = settings.timeoutMs;
    request.lowSpeedTimeSeconds = settings.stallTimeoutSeconds;
    request.caFile = settings.caFile;
    request.maxBytes = maxBytes;
    return request;
}

std::string Trim(std::string text) {
    auto space = [](unsigned char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    // The end is cut first, then the start is skipped: " ab\n" loses its newline, start becomes 1
    // and "ab" is left. Text made only of white space comes out empty.
    while (!text.empty() && space(static_cast<unsigned char>(text.back())))
        text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && space(static_cast<unsigned char>(text[start])))
        ++start;
    return text.substr(start);
}

Task<std::string> FetchRemoteHash(AssetSettings settings) {
    // The scheme is checked before anything is sent. Failures here are thrown and reach the caller
    // at its co_await, where they end its operation.
    if (!HttpClient::IsAllowedUrl(settings.remoteCatalogUrl))
        throw AssetException("the remote catalog URL '" + settings.remoteCatalogUrl +
                             "' is not an http:// or https:// URL");
    std::string url = settings.remoteHashUrl();
    HttpResponse response = co_await HttpClient::GetAsync(RequestFor(settings, url, kMaxHashBytes));
    if (!response.ok()) throw AssetException("could not check for catalog updates: " + response.Describe());
    std::string hash = Trim(response.text());
    // Anything but a digest, such as an error page sent with a success status, is refused here
    // instead of being taken for a new version.
    if (!Sha256::IsHexDigest(hash))
        throw AssetException("the remote catalog hash at " + url + " is malformed");
    co_return hash;
}

Task<void> RunCheckForCatalogUpdates(std::shared_ptr<AssetOperation> op, bool autoRelease) {
    try {
        co_await Tasks::NextFrame();
        co_await EnsureReady();
        AssetSettings settings = S().settings;
        std::vector<std::string> updates;
        if (!settings.remoteCatalogUrl.empty()) {
            std::string hash = co_await FetchRemoteHash(settings);
            // The hash in use is read after the request, so an update that finished during the
            // wait is taken into account. The list holds at most the one id of the current
            // catalog.
            if (hash != S().catalogHash) updates.push_back(S().catalog->id());
        }
        op->Succeed(std::move(updates));
    } catch (const std::exception& e) {
        op->Fail(e.what());
    }
    // Comes after the end, so callbacks have already seen the result. No releaser was given, so
    // the result stays readable after this release.
    if (autoRelease) op->Release();
}

bool StoreUpdatedCatalog(const AssetSettings& settings, const std::string& text, const std::string& hash) {
    CachedCatalogPaths cached = CachedCatalog(settings);
    // Ties the download to the shipped catalog and to its own text. If writing stops between the
    // two files, the old state no longer matches the new catalog and LoadCatalogs drops both.
    nlohmann::json state = {{"localHash", S().localCatalogHash}, {"hash", hash}};
    // The catalog goes first: a state file only ever names a catalog that is fully written.
    return File::CreateDirectories(settings.catalogCachePath) && File::WriteAllText(cached.catalog, text) &&
           File::WriteAllText(cached.state, state.dump());
}

Task<void> RunUpdateCatalogs(std::shared_ptr<AssetOperation> op, std::vector<std::string> ids,
                             bool autoRelease) {
    try {
        co_await Tasks::NextFrame();
        co_await EnsureReady();
        AssetSettings settings = S().settings;
        std::shared_ptr<const Catalog> current = S().catalog;
        // An empty list passes and stands for the catalog in use. One unknown id fails the
        // operation before anything is fetched.
        for (const std::string& id : ids)
            if (id != current->id()) throw AssetException("there is no catalog '" + id + "' to update");
        std::vector<std::string> updated;
        if (!settings.remoteCatalogUrl.empty()) {
            std::string hash = co_await FetchRemoteHash(settings);
            // With equal hashes nothing is downloaded and the operation succeeds with an empty
            // list.
            if (hash != S().catalogHash) {
                HttpRequest request = RequestFor(settings, settings.remoteCatalogUrl, kMaxCatalogBytes);
                request.progress = std::make_shared<HttpProgress>();
                // Shared with the running request and read by the progress source. Until a total
                // is known the share is 0; after that 4 MiB of 16 MiB reads as 0.25.
                std::shared_ptr<HttpProgress> progress = request.progress;
                op->SetProgressSource([progress] {
                    std::int64_t total = progress->total;
                    return total > 0 ? static_cast<float>(static_cast<double>(progress->received) /
                                                          static_cast<double>(total))
                                     : 0.0f;
                });
                HttpResponse response = co_await HttpClient::GetAsync(std::move(request));
                // One warning line per failure, with its cause; the operation fails with the same text.
                auto failure = [](const std::string& message) {
                    Debug::LogWarning(message);
                    return AssetException(message);
                };
                if (!response.ok())
                    throw failure("could not download the catalog from " + settings.remoteCatalogUrl + ": " +
                                  response.Describe());
                std::string text = response.text();
                // Checked before parsing, so text that differs from what the server announced
                // leaves the catalog in use untouched.
                if (Sha256::Hex(text) != hash)
                    throw failure("the catalog downloaded from " + settings.remoteCatalogUrl +
                                  " does not match its hash; discarded");
                std::string error;
                std::optional<Catalog> catalog = Catalog::Parse(text, error);
                if (!catalog)
                    throw failure("the catalog downloaded from " + settings.remoteCatalogUrl +
                                  " is malformed; discarded: " + error);
                // Not being able to save is only a warning: the new catalog still serves this
                // session, and the next start begins without it.
                if (!StoreUpdatedCatalog(settings, text, hash))
                    Debug::LogWarning("The updated catalog could not be kept for the next start");
                // The id is read before the next statement moves the catalog away.
                updated.push_back(catalog->id());
                // A whole new object replaces the old one. Loads that hold the old pointer finish
                // with the catalog they began with, and assets already loaded stay as they are.
                S().catalog = std::make_shared<const Catalog>(std::move(*catalog));
                S().catalogHash = hash;
                // Prefab files parsed from the old catalog must not outlive it.
                PrefabLibrary::ClearCache();
            }
        }
        op->Succeed(std::move(updated));
    } catch (const std::exception& e) {
        op->Fail(e.what());
    }
    if (autoRelease) op->Release();
}

// --- loaded assets ---

void ReleaseAsset(const std::shared_ptr<LoadedAsset>& asset) {
    // Other holders remain, so only the count changes. With A depending on B and one reference
    // each, releasing A brings it to 0, takes it out of the map and then does the same to B.
    if (--asset->references > 0) return;
    auto it = S().assets.find(asset->key);
    // Compares the record as well as the key, since after a reset or a failed load the key may
    // belong to a newer record.
    if (it != S().assets.end() && it->second == asset) S().assets.erase(it);
    // Taken out first so that the object can be let go before the assets it was built from.
    std::vector<std::shared_ptr<LoadedAsset>> dependencies = std::move(asset->dependencies);
    asset->dependencies.clear();
    asset->bundle.reset();
    asset->object.reset();
    for (const auto& dep : dependencies)
        ReleaseAsset(dep);
}

std::string TypeMismatch(const std::string& key, const std::string& type) {
    return "asset '" + key + "' is a " + type + ", not the type asked for";
}

// The asset of a key with one more reference: loaded once, its dependencies first, from its
// verified bundle. Throws AssetException.
Task<std::shared_ptr<LoadedAsset>> AcquireAsset(std::string key, std::optional<std::type_index> type,
                                                std::shared_ptr<const Catalog> catalog) {
    // Points into the catalog. The pointer to the catalog is passed by value and so keeps the
    // entry valid across the waits below, even when an update swaps S().catalog.
    const CatalogAsset* entry = catalog->Find(key);
    if (!entry) throw AssetException("no asset with key '" + key + "' in catalog '" + catalog->id() + "'");
    std::shared_ptr<const AssetTypeInfo> info = AssetTypes::Find(entry->type);
    if (!info || !info->load)
        throw AssetException("no loader is registered for asset type '" + entry->type + "' (key '" + key +
                             "')");
    // Only typed loads pass a type. Dependencies, instances and scenes pass none, and the latter
    // two check later whether the asset can do what they need.
    if (type && info->cppType != *type) throw AssetException(TypeMismatch(key, entry->type));

    if (auto it = S().assets.find(key); it != S().assets.end()) {
        // Own pointer, because a failing load takes its record out of the map while this waits.
        std::shared_ptr<LoadedAsset> existing = it->second;
        if (!existing->ready) co_await existing->loaded.task();
        // Still not ready after the wait means the first load failed, and this request fails with
        // the same text.
        if (!existing->ready) throw AssetException(existing->error);
        ++existing->references;
        co_return existing;
    }

    auto asset = std::make_shared<LoadedAsset>();
    asset->key = key;
    asset->type = info;
    // Entered before the first wait, so a second request for the key finds the record and waits
    // instead of loading the asset twice.
    S().assets[key] = asset;
    try {
        for (const std::string& dep : entry->dependencies)
            asset->dependencies.push_back(co_await AcquireAsset(dep, std::nullopt, catalog));
        const CatalogBundle* bundle = catalog->FindBundle(entry->bundle);
        asset->bundle = co_await S().bundles.Acquire(*bundle, S().settings);
        // Lists also counts files already taken, so an entry whose bytes were moved out earlier
        // passes this test and is left to TakeFile.
        if (!asset->bundle->content.Lists(entry->file))
            throw AssetException("bundle '" + bundle->name + "' holds no file \"" + entry->file + "\" for '" +
                                 key + "'");
        // The context gets only a view of these bytes, which end with this block. A loader has to
        // copy what its asset keeps.
        const std::vector<std::uint8_t> bytes =
            co_await S().bundles.TakeFile(asset->bundle, entry->file, S().settings);
        // A plain pointer is enough, because the context and this lookup end within the block
        // while `asset` is held outside it.
        LoadedAsset* self = asset.get();
        auto lookup = [self](std::string_view depKey, std::type_index depType,
                             std::string& error) -> std::shared_ptr<void> {
            // Searches only the dependencies the catalog lists for this asset, so a loader cannot
            // use an asset that nothing would keep loaded for it.
            for (const auto& dep : self->dependencies) {
                if (dep->key != depKey) continue;
                if (dep->type->cppType == depType) return dep->object;
                error = TypeMismatch(dep->key, dep->type->name);
                return nullptr;
            }
            error = "'" + std::string(depKey) + "' is not a dependency of '" + self->key + "' in the catalog";
            return nullptr;
        };
        AssetLoadContext context(key, entry->type, entry->file, bytes, lookup);
        std::shared_ptr<void> object = info->load(context);
        if (!object)
            throw AssetException(
                "could not load '" + key +
                "': " + (context.error().empty() ? std::string("its loader made nothing") : context.error()));
        asset->object = std::move(object);
    } catch (const std::exception& e) {
        // The text doubles as the failure mark tested below, which lets the clean-up run outside
        // the handler.
        asset->error = e.what();
    }
    if (!asset->error.empty()) {
        // With the record gone from the map, a later request for the key tries afresh instead of
        // meeting this failure again.
        if (auto it = S().assets.find(key); it != S().assets.end() && it->second == asset)
            S().assets.erase(it);
        // Gives back what was acquired before the failure: if the third dependency failed, the
        // first two are released here.
        std::vector<std::shared_ptr<LoadedAsset>> dependencies = std::move(asset->dependencies);
        asset->dependencies.clear();
        asset->bundle.reset();
        for (const auto& dep : dependencies)
            ReleaseAsset(dep);
        // Waiters wake with `ready` still false and the error already set, and fail in turn.
        asset->loaded.TrySetResult();
        throw AssetException(asset->error);
    }
    // State and count are set before the waiters are woken, because they test the one and add to
    // the other: with one waiter the count goes from 1 to 2.
    asset->ready = true;
    asset->references = 1;
    asset->loaded.TrySetResult();
    co_return asset;
}

Task<void> RunLoadAsset(std::shared_ptr<AssetOperation> op, std::string key, std::type_index type,
                        std::any (*convert)(const std::shared_ptr<void>&)) {
    try {
        co_await Tasks::NextFrame();
        co_await EnsureReady();
        std::shared_ptr<LoadedAsset> asset = co_await AcquireAsset(key, type, S().catalog);
        // `convert` wraps the untyped object in the std::any the handle expects. The releaser
        // holds the record and gives back the reference just acquired, at once if the handle was
        // released during the load.
        op->Succeed(convert(asset->object), [asset] { ReleaseAsset(asset); });
    } catch (const std::exception& e) {
        op->Fail(e.what());
    }
}

// --- instances ---

void Untrack(const std::weak_ptr<AssetOperation>& op) {
    // Matches by operation because the instance pointer may already be null. An operation that no
    // longer exists locks to null and then matches nothing.
    auto locked = op.lock();
    auto& list = S().instances;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const TrackedInstance& t) { return locked && t.op == locked; }),
               list.end());
}

Task<void> RunInstantiate(std::shared_ptr<AssetOperation> op, std::string key, Ptr<Transform> parent,
                          bool hadParent, bool worldSpace, bool track) {
    try {
        co_await Tasks::NextFrame();
        co_await EnsureReady();
        // Taken without a type, so whether the asset can be instantiated is decided below by its
        // type's functions.
        std::shared_ptr<LoadedAsset> asset = co_await AcquireAsset(key, std::nullopt, S().catalog);
        std::string problem;
        GameObject* go = nullptr;
        if (!asset->type->instantiate) {
            problem = "asset '" + key + "' is a " + asset->type->name + ", which cannot be instantiated";
        } else if (hadParent && !parent) {
            problem = "the parent for '" + key + "' was destroyed before it loaded";
        } else {
            // Caught here and not by the outer handler, which has no way to give the asset
            // reference back.
            try {
                go = asset->type->instantiate(asset->object, parent.get(), worldSpace);
                if (!go) problem = "instantiating '" + key + "' made no object";
            } catch (const std::exception& e) {
                problem = "instantiating '" + key + "' failed: " + e.what();
            }
        }
        if (!problem.empty()) {
            // Released before the throw, since the outer handler only fails the operation.
            ReleaseAsset(asset);
            throw AssetException(problem);
        }
        Ptr<GameObject> instance(go);
        // Tracked before anyone hears of it: a continuation may release it at once.
        if (track) S().instances.push_back({instance, op});
        // The releaser is stored inside the operation. A strong pointer there would make the
        // operation own itself.
        std::weak_ptr<AssetOperation> weak = op;
        op->Succeed(instance, [asset, instance, weak] {
            // Untracked first, then the object is destroyed if it still exists, and the asset it
            // was made from is released last.
            Untrack(weak);
            if (GameObject* g = instance.get(); g && !g->isDestroying()) Object::Destroy(g);
            ReleaseAsset(asset);
        });
    } catch (const std::exception& e) {
        op->Fail(e.what());
    }
}

// --- scenes ---

void ForgetScene(const std::weak_ptr<AssetOperation>& op) {
    // Works like Untrack, for the list of scenes.
    auto locked = op.lock();
    auto& list = S().scenes;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const LoadedSceneRecord& r) { return locked && r.op == locked; }),
               list.end());
}

void OnSceneUnloaded(Scene scene) {
    // Collected first, because each release erases entries from the lists being walked. The copied
    // pointers also keep the operations alive until their releasers have finished.
    std::vector<std::shared_ptr<AssetOperation>> released;
    for (const LoadedSceneRecord& r : S().scenes)
        if (r.sceneOp->scene() == scene) released.push_back(r.op);
    // Instances whose objects went with the scene have nothing left to keep loaded.
    for (const TrackedInstance& t : S().instances)
        if (!t.instance) released.push_back(t.op);
    for (const auto& op : released)
        ReleaseFully(op);
}

// Scene loads and unloads start in the frame they are asked for (the scene manager's own step makes
// them span a frame at least); only a result that would arrive in that same frame waits for the next.
Task<void> PastFrameAsked(int64_t askedFrame) {
    // Asked in frame 100 and finished in frame 100, the result waits for frame 101; finished in
    // frame 103, it goes through at once.
    if (Time::frameCount() == askedFrame) co_await Tasks::NextFrame();
}

Task<void> RunLoadScene(std::shared_ptr<AssetOperation> op, std::string key, LoadSceneMode mode,
                        bool activateOnLoad) {
    const int64_t asked = Time::frameCount();
    std::string error;
    try {
        co_await EnsureReady();
        std::shared_ptr<LoadedAsset> asset = co_await AcquireAsset(key, std::nullopt, S().catalog);
        if (!asset->type->buildScene) {
            std::string type = asset->type->name;
            // Not a scene: the reference is given back before the throw, as the handler below does
            // not know of the asset.
            ReleaseAsset(asset);
            throw AssetException("asset '" + key + "' is a " + type + ", not a scene");
        }
        // The scene manager keeps the build function for as long as the scene is registered. A
        // weak pointer stops that registration from keeping the asset's object loaded after its
        // release.
        std::weak_ptr<void> object = asset->object;
        auto build = asset->type->buildScene;
        // The short name is what follows the last '/': "Scenes/Main" gives "Main". Without a slash
        // npos + 1 wraps to 0, so the whole key is used.
        SceneManager::RegisterScene({key.substr(key.rfind('/') + 1), key, [object, build, key](Scene scene) {
                                         std::shared_ptr<void> live = object.lock();
                                         if (!live) {
                                             Debug::LogError("Scene '" + key +
                                                             "' was released before it was built");
                                             return false;
                                         }
                                         return build(live, scene);
                                     }});
        std::shared_ptr<AsyncOperation> sceneOp = SceneManager::LoadSceneAsync(key, mode);
        sceneOp->SetAllowSceneActivation(activateOnLoad);
        op->SetProgressSource([sceneOp] { return sceneOp->progress(); });
        // Named first: GCC 12 destroys a lambda temporary inside a co_await expression twice.
        std::function<bool()> held = [sceneOp] { return sceneOp->isDone() || sceneOp->progress() >= 0.9f; };
        if (activateOnLoad) {
            co_await Tasks::WaitFor(sceneOp);
        } else {
            co_await Tasks::WaitUntil(held);
        }
        if (sceneOp->failed()) {
            ReleaseAsset(asset);
            throw AssetException("scene '" + key + "' could not be loaded: " + sceneOp->error());
        }
        co_await PastFrameAsked(asked);
        // Recorded before Succeed, so a callback that unloads the scene by its SceneInstance
        // already finds the operation.
        S().scenes.push_back({sceneOp, op});
        std::weak_ptr<AssetOperation> weak = op;
        op->Succeed(SceneInstance{sceneOp}, [asset, sceneOp, weak] {
            // The scene is unloaded only if it is still loaded, since this also runs when the
            // scene went away by other means. The weak pointer is there for the same reason as in
            // RunInstantiate.
            ForgetScene(weak);
            if (Scene scene = sceneOp->scene(); scene.isLoaded()) SceneManager::UnloadSceneAsync(scene);
            ReleaseAsset(asset);
        });
        co_return;
    } catch (const std::exception& e) {
        // A handler may not contain co_await, so the message is kept and the wait for the next
        // frame happens after it.
        error = e.what();
    }
    co_await PastFrameAsked(asked);
    op->Fail(error);
}

Task<void> RunUnloadScene(std::shared_ptr<AssetOperation> op, std::shared_ptr<AssetOperation> loadOp) {
    const int64_t asked = Time::frameCount();
    std::string error;
    try {
        // This form of any_cast gives null instead of throwing when the operation holds no scene,
        // for example while it is still loading or after it failed.
        const auto* instance = loadOp ? std::any_cast<SceneInstance>(&loadOp->result()) : nullptr;
        if (!loadOp || loadOp->released() || !instance)
            throw AssetException("the handle is not of a scene loaded by the asset system");
        // Copied, because unloading releases the load operation and clears its result, which would
        // leave `instance` dangling.
        SceneInstance scene = *instance;
        if (!scene.scene().isLoaded()) throw AssetException("the scene is not loaded");
        std::shared_ptr<AsyncOperation> unload = SceneManager::UnloadSceneAsync(scene.scene());
        co_await Tasks::WaitFor(unload);
        if (unload->failed()) throw AssetException("the scene could not be unloaded: " + unload->error());
        // Its load handle was released as the scene went (OnSceneUnloaded).
        co_await PastFrameAsked(asked);
        op->Succeed(scene);
        co_return;
    } catch (const std::exception& e) {
        // Kept for after the handler, where co_await is allowed.
        error = e.what();
    }
    co_await PastFrameAsked(asked);
    op->Fail(error);
}

// --- downloads ---

// The assets keys and labels name, merged. A key or label the catalog does not know fails; a
// declared label may name nothing (no remote content in this build), which is no failure.
std::vector<const CatalogAsset*> Resolve(const Catalog& catalog, const std::vector<std::string>& keys,
                                         MergeMode mode) {
    if (keys.empty()) throw AssetException("no keys or labels given");
    std::vector<std::vector<const CatalogAsset*>> sets;
    bool anyKnown = false;
    for (const std::string& key : keys) {
        // A name can be a label and an asset key at once. The asset itself then comes first,
        // unless the label already includes it.
        std::vector<const CatalogAsset*> set = catalog.WithLabel(key);
        const CatalogAsset* asset = catalog.Find(key);
        if (asset && std::find(set.begin(), set.end(), asset) == set.end()) set.insert(set.begin(), asset);
        bool known = asset || catalog.HasLabel(key);
        anyKnown = anyKnown || known;
        // UseFirst forgives unknown names as long as one of them is known; the other modes fail on
        // the first unknown one.
        if (!known && mode != MergeMode::UseFirst)
            throw AssetException("no asset or label '" + key + "' in catalog '" + catalog.id() + "'");
        if (mode == MergeMode::UseFirst) {
            // The first name that yields something wins. A declared but empty label is passed over
            // like an unknown name.
            if (set.empty()) continue;
            return set;
        }
        sets.push_back(std::move(set));
    }
    std::vector<const CatalogAsset*> out;
    if (!anyKnown) throw AssetException("none of the keys or labels is in catalog '" + catalog.id() + "'");
    // Only UseFirst gets here without sets: some name was known, but none of them yielded an
    // asset.
    if (sets.empty()) return out;
    // Starts from the first set, which also fixes the order. With {a, b} and {b, c}, Intersection
    // leaves {b} and Union gives {a, b, c}.
    for (const CatalogAsset* a : sets.front()) {
        bool keep = true;
        if (mode == MergeMode::Intersection)
            for (const auto& set : sets)
                keep = keep && std::find(set.begin(), set.end(), a) != set.end();
        if (keep) out.push_back(a);
    }
    if (mode == MergeMode::Union)
        for (std::size_t i = 1; i < sets.size(); ++i)
            for (const CatalogAsset* a : sets[i])
                if (std::find(out.begin(), out.end(), a) == out.end()) out.push_back(a);
    return out;
}

// Remote bundles of those assets and their dependencies that the cache does not hold yet.
std::vector<CatalogBundle> MissingBundles(const Catalog& catalog,
                                          const std::vector<const CatalogAsset*>& assets,
                                          const AssetCache& cache, bool includeCached = false) {
    // Holds copies, so the list stays usable across waits without depending on the catalog.
    std::vector<CatalogBundle> out;
    // Two assets often share a bundle; by its name it is listed, and its size counted, once.
    std::set<std::string> seen;
    for (const CatalogAsset* a : assets)
        for (const CatalogBundle* b : catalog.BundlesFor(*a))
            if (b->location == BundleLocation::Remote && seen.insert(b->name).second &&
                (includeCached || !cache.Contains(*b)))
                out.push_back(*b);
    return out;
}

Task<void> RunGetDownloadSize(std::shared_ptr<AssetOperation> op, std::vector<std::string> keys) {
    try {
        co_await Tasks::NextFrame();
        co_await EnsureReady();
        std::shared_ptr<const Catalog> catalog = S().catalog;
        std::int64_t size = 0;
        // Sums whole bundle sizes. Bytes already lying in a partial file are not subtracted.
        for (const CatalogBundle& b : MissingBundles(*catalog, Resolve(*catalog, keys, MergeMode::Union),
                                                     AssetCache(S().settings.cachePath)))
            size += b.size;
        op->Succeed(size);
    } catch (const std::exception& e) {
        op->Fail(e.what());
    }
}

// Shared by the download coroutine, which writes it, and the status function, which reads it
// whenever somebody asks for progress.
struct DownloadCounters {
    std::int64_t total = 0;
    // Finished bundles only; the share of the running one is added when the status is read.
    std::int64_t done = 0;
    std::string currentHash;
    std::int64_t currentSize = 0;
};

Task<void> RunDownloadDependencies(std::shared_ptr<AssetOperation> op, std::vector<std::string> keys,
                                   MergeMode mode, bool autoRelease) {
    try {
        co_await Tasks::NextFrame();
        co_await EnsureReady();
        std::shared_ptr<const Catalog> catalog = S().catalog;
        AssetSettings settings = S().settings;
        std::vector<CatalogBundle> bundles =
            MissingBundles(*catalog, Resolve(*catalog, keys, mode), AssetCache(settings.cachePath));
        auto counters = std::make_shared<DownloadCounters>();
        for (const CatalogBundle& b : bundles)
            counters->total += b.size;
        auto status = [counters] {
            // With 30 bytes in total, 10 done and 5 of a 20-byte bundle received, this reports 15
            // of 30. The clamp keeps the running bundle from counting for more than its catalog
            // size.
            std::int64_t current = 0;
            if (auto progress = S().bundles.DownloadProgress(counters->currentHash))
                current = std::clamp<std::int64_t>(progress->received, 0, counters->currentSize);
            return DownloadStatus{counters->total, counters->done + current, false};
        };
        op->SetDownloadSource(status);
        op->SetProgressSource([status] { return status().Percent(); });
        // One bundle after another, so one current hash and size are enough. If one fails, the
        // operation fails and the bundles fetched before it stay in the cache.
        for (const CatalogBundle& b : bundles) {
            counters->currentHash = b.hash;
            counters->currentSize = b.size;
            co_await S().bundles.EnsureCached(b, settings);
            counters->done += b.size;
            // The finished bundle now counts in `done`; keeping its hash could count it a second
            // time.
            counters->currentHash.clear();
        }
        op->Succeed(std::any());
    } catch (const std::exception& e) {
        op->Fail(e.what());
    }
    if (autoRelease) op->Release();
}

Task<void> RunClearDependencyCache(std::shared_ptr<AssetOperation> op, std::vector<std::string> keys,
                                   bool autoRelease) {
    try {
        co_await Tasks::NextFrame();
        co_await EnsureReady();
        std::shared_ptr<const Catalog> catalog = S().catalog;
        AssetCache cache(S().settings.cachePath);
        // Passes true to include the cached bundles, as those are the ones to remove.
        for (const CatalogBundle& b :
             MissingBundles(*catalog, Resolve(*catalog, keys, MergeMode::Union), cache, true)) {
            // Results are ignored: a bundle that was not cached has nothing to delete, and the
            // operation still reports true.
            cache.Remove(b);
            cache.RemovePartial(b);
        }
        op->Succeed(true);
    } catch (const std::exception& e) {
        op->Fail(e.what());
    }
    if (autoRelease) op->Release();
}

Task<void> RunClearCache(std::shared_ptr<AssetOperation> op, bool autoRelease) {
    co_await Tasks::NextFrame();
    // Clearing needs no catalog: the cache folder of the settings in use, or the default one.
    AssetSettings settings = S().initOp ? S().settings : AssetSettings();
    settings.FillDefaults();
    AssetCache(settings.cachePath).Clear();
    op->Succeed(true);
    if (autoRelease) op->Release();
}

}  // namespace

// --- facade ---

AsyncOperationHandle<> AssetSystem::InitializeAsync() {
    Touch();
    // Each call reads the catalogs again and becomes the operation later requests wait on, even if
    // an earlier one succeeded.
    return AsyncOperationHandle<>(StartInitialize(AssetSettings::Defaults()));
}

AsyncOperationHandle<> AssetSystem::InitializeAsync(AssetSettings settings) {
    Touch();
    return AsyncOperationHandle<>(StartInitialize(std::move(settings)));
}

bool AssetSystem::isInitialized() {
    // Looks at the latest start only, so it turns false again while a repeated initialisation
    // runs.
    return S().initOp && S().initOp->status() == AsyncOperationStatus::Succeeded;
}

const AssetSettings& AssetSystem::settings() {
    return S().settings;
}

std::shared_ptr<const Catalog> AssetSystem::catalog() {
    // Null until an initialisation has read a catalog, and again after an engine reset.
    return S().catalog;
}

AsyncOperationHandle<std::vector<std::string>> AssetSystem::CheckForCatalogUpdates(bool autoReleaseHandle) {
    Touch();
    auto op = NewOp<std::vector<std::string>>("CheckForCatalogUpdates");
    // The coroutine holds its own pointer to the operation, so the work goes on even if the caller
    // drops the returned handle.
    RunCheckForCatalogUpdates(op, autoReleaseHandle).Forget();
    return AsyncOperationHandle<std::vector<std::string>>(op);
}

AsyncOperationHandle<std::vector<std::string>> AssetSystem::UpdateCatalogs(std::vector<std::string> catalogs,
                                                                           bool autoReleaseHandle) {
    Touch();
    auto op = NewOp<std::vector<std::string>>("UpdateCatalogs");
    RunUpdateCatalogs(op, std::move(catalogs), autoReleaseHandle).Forget();
    return AsyncOperationHandle<std::vector<std::string>>(op);
}

AsyncOperationHandle<SceneInstance> AssetSystem::LoadSceneAsync(const std::string& key, LoadSceneMode mode,
                                                                bool activateOnLoad, int /*priority*/) {
    Touch();
    auto op = NewOp<SceneInstance>("LoadSceneAsync " + key);
    // The priority argument is accepted but has no effect.
    RunLoadScene(op, key, mode, activateOnLoad).Forget();
    return AsyncOperationHandle<SceneInstance>(op);
}

AsyncOperationHandle<SceneInstance> AssetSystem::UnloadSceneAsync(
    const AsyncOperationHandle<SceneInstance>& handle) {
    Touch();
    auto op = NewOp<SceneInstance>("UnloadSceneAsync");
    // An empty handle is passed on as null; the coroutine turns it into a failed operation, so the
    // caller still gets a handle to wait on.
    RunUnloadScene(op, handle.operation()).Forget();
    return AsyncOperationHandle<SceneInstance>(op);
}

AsyncOperationHandle<SceneInstance> AssetSystem::UnloadSceneAsync(const SceneInstance& scene) {
    // Stays null for a scene with no record here, and the call below then ends in a failed
    // operation.
    std::shared_ptr<AssetOperation> loadOp;
    for (const LoadedSceneRecord& r : S().scenes)
        if (scene.operation && r.sceneOp == scene.operation) loadOp = r.op;
    return UnloadSceneAsync(AsyncOperationHandle<SceneInstance>(loadOp));
}

AsyncOperationHandle<Ptr<GameObject>> AssetSystem::InstantiateAsync(const std::string& key, Transform* parent,
                                                                    bool instantiateInWorldSpace,
                                                                    bool trackHandle) {
    Touch();
    auto op = NewOp<Ptr<GameObject>>("InstantiateAsync " + key);
    // Whether a parent was given is noted now, because the Ptr reads as null if the parent is
    // destroyed during the load.
    RunInstantiate(op, key, Ptr<Transform>(parent), parent != nullptr, instantiateInWorldSpace, trackHandle)
        .Forget();
    return AsyncOperationHandle<Ptr<GameObject>>(op);
}

bool AssetSystem::ReleaseInstance(GameObject* instance) {
    if (!instance) return false;
    // Held by copy, since the releaser erases the list entry. Only one reference is dropped, so an
    // instance whose handle was also acquired elsewhere stays. Untracked objects give false.
    std::shared_ptr<AssetOperation> op;
    for (const TrackedInstance& t : S().instances)
        if (t.instance.get() == instance) op = t.op;
    // Releasing untracks it, so the list is not walked while that happens.
    return op && op->Release();
}

std::shared_ptr<AssetOperation> AssetSystem::StartLoadAsset(const std::string& key, std::type_index type,
                                                            std::type_index resultType, Converter convert) {
    Touch();
    // `type` is the asset's own C++ type, compared with the catalog entry's loader, while
    // resultType describes what the handle will hold after `convert`.
    auto op = std::make_shared<AssetOperation>("LoadAssetAsync " + key, resultType);
    RunLoadAsset(op, key, type, convert).Forget();
    return op;
}

bool AssetSystem::Release(const AsyncOperationHandleBase& handle) {
    const std::shared_ptr<AssetOperation>& op = handle.operation();
    // Tested here so that a double release leaves a warning in the log; AssetOperation::Release
    // alone would just return false.
    if (!op || op->released()) {
        Debug::LogWarning("Releasing an asset operation handle that is invalid or already released" +
                          (op ? " (" + op->name() + ")" : std::string()));
        return false;
    }
    return op->Release();
}

void AssetSystem::Acquire(const AsyncOperationHandleBase& handle) {
    // An empty handle is ignored, and the operation itself ignores the call once it has been
    // released.
    if (handle.operation()) handle.operation()->Acquire();
}

AsyncOperationHandle<std::int64_t> AssetSystem::GetDownloadSizeAsync(std::vector<std::string> keysOrLabels) {
    Touch();
    auto op = NewOp<std::int64_t>("GetDownloadSizeAsync");
    RunGetDownloadSize(op, std::move(keysOrLabels)).Forget();
    return AsyncOperationHandle<std::int64_t>(op);
}

AsyncOperationHandle<std::int64_t> AssetSystem::GetDownloadSizeAsync(const std::string& keyOrLabel) {
    return GetDownloadSizeAsync(std::vector<std::string>{keyOrLabel});
}

AsyncOperationHandle<> AssetSystem::DownloadDependenciesAsync(std::vector<std::string> keysOrLabels,
                                                              MergeMode mode, bool autoReleaseHandle) {
    Touch();
    auto op = NewOp<void>("DownloadDependenciesAsync");
    RunDownloadDependencies(op, std::move(keysOrLabels), mode, autoReleaseHandle).Forget();
    return AsyncOperationHandle<>(op);
}

AsyncOperationHandle<> AssetSystem::DownloadDependenciesAsync(const std::string& keyOrLabel,
                                                              bool autoReleaseHandle) {
    return DownloadDependenciesAsync(std::vector<std::string>{keyOrLabel}, MergeMode::Union,
                                     autoReleaseHandle);
}

AsyncOperationHandle<bool> AssetSystem::ClearDependencyCacheAsync(std::vector<std::string> keysOrLabels,
                                                                  bool autoReleaseHandle) {
    Touch();
    auto op = NewOp<bool>("ClearDependencyCacheAsync");
    RunClearDependencyCache(op, std::move(keysOrLabels), autoReleaseHandle).Forget();
    return AsyncOperationHandle<bool>(op);
}

AsyncOperationHandle<bool> AssetSystem::ClearCacheAsync(bool autoReleaseHandle) {
    Touch();
    auto op = NewOp<bool>("ClearCacheAsync");
    RunClearCache(op, autoReleaseHandle).Forget();
    return AsyncOperationHandle<bool>(op);
}

std::shared_ptr<void> AssetSystem::FindLoaded(const std::string& key, std::type_index type) {
    auto it = S().assets.find(key);
    // Does not start a load or add a reference. The returned pointer keeps the object alive, but
    // not the assets it depends on.
    if (it == S().assets.end() || !it->second->ready || it->second->type->cppType != type) return nullptr;
    return it->second->object;
}

int AssetSystem::referenceCount(const std::string& key) {
    auto it = S().assets.find(key);
    // An asset still loading counts as 0, the same as one that is absent.
    return it == S().assets.end() || !it->second->ready ? 0 : it->second->references;
}

int AssetSystem::loadedAssetCount() {
    int count = 0;
    // Dependencies sit in the same map, so they are counted as well; assets still loading are not.
    for (const auto& [key, asset] : S().assets)
        count += asset->ready ? 1 : 0;
    return count;
}

int AssetSystem::loadedBundleCount() {
    return S().bundles.loadedCount();
}

int AssetSystem::trackedInstanceCount() {
    return static_cast<int>(S().instances.size());
}

std::vector<std::string> AssetSystem::cachedBundleFiles() {
    // Chooses the folder as RunClearCache does, so the list can be read before initialisation too.
    AssetSettings settings = S().initOp ? S().settings : AssetSettings();
    settings.FillDefaults();
    return AssetCache(settings.cachePath).Files();
}

}  // namespace th
