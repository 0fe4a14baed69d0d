/*
 * Gives asset system tests a complete content setup: small asset files are written to a scratch
 * folder, the catalog builder turns them into bundles, and the asset system loads them through
 * types registered here. SetUp only prepares files and types; a test then builds and initializes
 * by itself, or calls ServeRemoteContent to do both with a loopback server for the remote bundles.
 * Derived fixtures change the content by overriding the groups text or the asset files.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "CatalogBuilder.h"
#include "ContentServer.h"
#include "platform/assets/AssetSystem.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/http/LoopbackSupport.h"
#include "platform/log/LogCapture.h"
#include "platform/storage/Storage.h"
#include "support/EngineFixture.h"

namespace th::test {

// Stand-ins for the scene file loader's types: a template is a named object with named children,
// a scene lists root objects and the templates it places (its catalog dependencies).
struct TestPrefab {
    std::string name;
    // One level only: these are names, not templates of their own.
    std::vector<std::string> children;
};

struct TestScene {
    std::vector<std::string> objects;
    // Shared ownership keeps each template alive as long as the scene that places it.
    std::vector<std::shared_ptr<TestPrefab>> prefabs;
};

// Returns the root of the new objects; a null parent leaves it at the top level.
inline GameObject* Build(const TestPrefab& prefab, Transform* parent) {
    GameObject* go = GameObject::Create(prefab.name, parent);
    for (const std::string& child : prefab.children)
        GameObject::Create(child, go->transform());
    return go;
}

inline void RegisterTestTypes() {
    AssetTypes::Register<TestPrefab>("TestPrefab", [](AssetLoadContext& ctx) -> std::shared_ptr<TestPrefab> {
        // With exceptions turned off, bad JSON gives a discarded value, which is not an object, so
        // one check covers both broken text and a wrong top-level type.
        auto json = nlohmann::json::parse(ctx.text(), nullptr, false);
        if (!json.is_object()) {
            ctx.Fail("not a template");
            return nullptr;
        }
        auto prefab = std::make_shared<TestPrefab>();
        // Missing fields fall back to an empty name and no children.
        prefab->name = json.value("name", "");
        prefab->children = json.value("children", std::vector<std::string>{});
        return prefab;
    });
    AssetTypes::SetInstantiate<TestPrefab>(
        "TestPrefab", [](TestPrefab& prefab, Transform* parent, bool) { return Build(prefab, parent); });
    AssetTypes::Register<TestScene>("TestScene", [](AssetLoadContext& ctx) -> std::shared_ptr<TestScene> {
        auto json = nlohmann::json::parse(ctx.text(), nullptr, false);
        auto scene = std::make_shared<TestScene>();
        scene->objects = json.value("objects", std::vector<std::string>{});
        // Each key here is also a catalog dependency, because the builder finds it as a string in
        // the scene file.
        for (const std::string& key : json.value("prefabs", std::vector<std::string>{})) {
            auto prefab = ctx.Dependency<TestPrefab>(key);
            // One prefab that cannot be had ends the load, so a loaded scene holds no null
            // pointers and the scene builder can dereference them all.
            if (!prefab) return nullptr;
            scene->prefabs.push_back(prefab);
        }
        return scene;
    });
    AssetTypes::SetSceneBuilder<TestScene>("TestScene", [](TestScene& scene, Scene) {
        for (const std::string& name : scene.objects)
            GameObject::Create(name);
        for (const auto& prefab : scene.prefabs)
            Build(*prefab, nullptr);
        return true;
    });
}

// A content folder built by the catalog tool from assets written by the test, a data folder for
// the download cache, and the test types registered; the log is captured.
class ContentFixture : public EngineFixture {
protected:
    // With the default assets this makes seven bundles: two for scenes, one each for ui, data and
    // models, and two for remote. Local and remote entries share the prefixes UI/ and Data/, so a
    // key does not show where its asset lives. No loader for the type Mystery is registered in
    // this header.
    static constexpr const char* kGroups = R"({"catalogId": "Main", "groups": [
        {"name": "scenes", "packing": "separately",
         "entries": [{"folder": "scenes", "keyPrefix": "Scene/", "type": "TestScene"}]},
        {"name": "ui", "labels": ["UI"],
         "entries": [{"folder": "prefabs/UI", "keyPrefix": "UI/", "type": "TestPrefab"}]},
        {"name": "data",
         "entries": [{"folder": "data", "suffix": ".txt", "keyPrefix": "Data/", "type": "TextAsset"},
                     {"folder": "odd", "keyPrefix": "Odd/", "type": "Mystery"}]},
        {"name": "models", "entries": [{"folder": "models", "keyPrefix": "models/", "type": "Model"}]},
        {"name": "remote", "location": "remote", "packing": "separately", "labels": ["Remote"],
         "entries": [{"folder": "remote/UI", "keyPrefix": "UI/", "type": "TestPrefab"},
                     {"folder": "remote/data", "suffix": ".txt", "keyPrefix": "Data/", "type": "TextAsset"}]}]})";

    // The virtual calls are made here and not in a constructor, where an override in a derived
    // fixture would not be reached yet.
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterTestTypes();
        ASSERT_TRUE(Storage::SetPersistentDataPath(dir / "data"));
        dir.Put("groups.json", Groups());
        WriteAssets();
    }
    // Type registrations and the data path are static state that outlives the fixture, so they are
    // undone here for the next test. The path is reset last, after the engine has been torn down.
    void TearDown() override {
        AssetTypes::Unregister("TestPrefab");
        AssetTypes::Unregister("TestScene");
        EngineFixture::TearDown();
        Storage::SetPersistentDataPath("");
    }

    virtual std::string Groups() const { return kGroups; }
    virtual void WriteAssets() {
        dir.Put("assets/scenes/Home.json",
                R"({"objects": ["Floor", "Sofa"], "prefabs": ["UI/PauseUI/PauseUI"]})");
        // Has no prefabs field, so this scene loads with no dependencies.
        dir.Put("assets/scenes/Map.json", R"({"objects": ["Zone1"]})");
        dir.Put("assets/prefabs/UI/PauseUI/PauseUI.json",
                R"({"name": "PauseUI", "children": ["Title", "Close"]})");
        dir.Put("assets/prefabs/UI/OPUI/OPUI.json", R"({"name": "OPUI"})");
        dir.Put("assets/data/hello.txt", "hello, haven");
        dir.Put("assets/odd/thing.json", "{}");
        dir.Put("assets/models/box.json",
                R"({"parts": [{"name": "b", "shape": "box", "size": [1, 1, 1], "color": "#E9A23B"}]})");
        // The template loader ignores priceTable, but the builder sees a key in it, so ShopUI
        // depends on Data/prices, which sits in a second remote bundle.
        dir.Put("assets/remote/UI/ShopUI/ShopUI.json",
                R"({"name": "ShopUI", "children": ["Tile"], "priceTable": "Data/prices"})");
        // 49152 bytes, by far the largest asset in the set.
        dir.Put("assets/remote/data/prices.txt", std::string(48 * 1024, 'p'));
    }

    // Builds the assets into dir/<out>; the catalog it wrote.
    Catalog BuildContent(const std::string& out = "content") {
        // The URL is left empty here; tests pass it through Settings instead.
        CatalogBuilder::Options options{dir / "assets", dir / "groups.json", dir / out, ""};
        std::string error;
        std::optional<Catalog> built = CatalogBuilder::Run(options, error);
        // A fatal check cannot be used in a function that returns a value, so a failed build marks
        // the test as failed and hands back an empty catalog.
        EXPECT_TRUE(built) << error;
        return built ? *built : Catalog();
    }

    // The out name must be the one given to BuildContent, or the settings point at a folder with
    // no content.
    AssetSettings Settings(const std::string& out = "content", const std::string& remoteUrl = "") const {
        AssetSettings settings;
        settings.localContentPath = dir / out;
        settings.remoteCatalogUrl = remoteUrl;
        // Two and five seconds together stay below the ten that Wait allows, so a stalled request
        // can end with its own error first.
        settings.connectTimeoutMs = 2000;
        settings.timeoutMs = 5000;
        return settings;
    }

    // A fatal check leaves only this function; the calling test goes on unless it looks for the
    // failure itself.
    void Initialize(AssetSettings settings) {
        AsyncOperationHandle<> init = AssetSystem::InitializeAsync(std::move(settings));
        ASSERT_TRUE(Wait(init));
        ASSERT_EQ(init.Status(), AsyncOperationStatus::Succeeded) << init.Error();
    }

    // Builds the content, serves its remote folder on loopback and starts the asset system on it.
    void ServeRemoteContent() {
        // The build comes first because the server needs the folder it writes.
        catalog = BuildContent();
        server = std::make_unique<ContentServer>(dir / "content/remote");
        ASSERT_TRUE(server->Start()) << server->lastError();
        // The builder puts a copy of catalog.json into the remote folder, which is why it can be
        // fetched from the same server as the bundles.
        Initialize(Settings("content", server->baseUrl() + "/catalog.json"));
    }

    // True means finished, whether it succeeded or failed, so check the status as well; false
    // means the time ran out.
    static bool Wait(const AsyncOperationHandleBase& handle, double seconds = 10.0) {
        return StepUntil([&] { return handle.IsDone(); }, seconds);
    }

    // Declared before the server and so destroyed after it: the server is gone before the folder
    // it serves.
    ScratchDir dir;
    LogCapture log;
    // Set by ServeRemoteContent.
    Catalog catalog;
    std::unique_ptr<ContentServer> server;
};

}  // namespace th::test
