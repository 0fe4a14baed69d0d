/*
 * Loads scenes and prefabs written in the scene file format through a catalog whose content is
 * partly shipped and partly served from loopback. The fixture writes JSON sources, builds them,
 * deletes the sources, and then starts the server and the asset system. One test follows a scene
 * from its catalog dependencies through loading, instantiation and reference counts to an empty
 * system after unloading. The other checks that a template with an unusable component fails with a
 * telling error and leaves nothing behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ContentFixture.h"
#include "ContentServer.h"
#include "platform/assets/SceneFileAsset.h"
#include "platform/core/SceneManager.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneAssets.h"

using namespace th;

namespace {

// Scene and prefab files in the scene file format, loaded through the catalog's own types. The
// lamp template is remote content; the assets folder is gone once the content is built, so
// whatever loads came through the asset system.
class SceneContentTest : public test::ContentFixture {
protected:
    std::string Groups() const override {
        return R"({"groups": [
            {"name": "scenes", "packing": "separately", "entries": [{"folder": "scenes", "keyPrefix": "Scene/", "type": "Scene"}]},
            {"name": "ui", "entries": [{"folder": "prefabs/UI", "keyPrefix": "UI/", "type": "Prefab"}]},
            {"name": "prefabs", "entries": [{"folder": "prefabs", "type": "Prefab"}]},
            {"name": "models", "entries": [{"folder": "models", "keyPrefix": "models/", "type": "Model"}]},
            {"name": "remote", "location": "remote", "labels": ["Remote"],
             "entries": [{"folder": "remote/prefabs", "type": "Prefab", "alsoNamed": ["prefabs/"]}]}]})";
    }
    void WriteAssets() override {
        dir.Put("assets/models/box.json",
                R"({"parts": [{"name": "b", "shape": "box", "size": [1, 1, 1], "color": "#E9A23B"}]})");
        dir.Put("assets/remote/prefabs/lamp.json",
                R"({"root": {"name": "Lamp", "model": {"asset": "models/box"},
            "children": [{"name": "Bulb", "transform": {"position": {"x": 0, "y": 0.5, "z": 0}}}]}})");
        dir.Put("assets/prefabs/UI/PauseUI/PauseUI.json",
                R"({"root": {"name": "PauseUI", "children": [{"name": "Close"}]}})");
        // The content build accepts this file; its component "Nope" causes trouble when the
        // template is instantiated.
        dir.Put("assets/prefabs/UI/Broken/Broken.json",
                R"({"root": {"name": "Broken", "components": [{"Nope": {}}]}})");
        // Three kinds of object: one defined in place, a prefab given its own name and position,
        // and a prefab used as it stands. The first test checks them in this order.
        dir.Put("assets/scenes/Home.json", R"({"objects": [
            {"name": "Floor", "model": {"asset": "models/box"}},
            {"prefab": "prefabs/lamp", "name": "Lamp1", "transform": {"position": {"x": 2, "y": 0, "z": 0}}},
            {"prefab": "UI/PauseUI/PauseUI"}]})");
    }

    // The sources can be deleted only after the build has read them. The server needs the built
    // remote folder, and the settings need the address of a started server.
    void SetUp() override {
        ContentFixture::SetUp();
        catalog = BuildContent();
        std::filesystem::remove_all(dir / "assets");
        server = std::make_unique<ContentServer>(dir / "content/remote");
        ASSERT_TRUE(server->Start()) << server->lastError();
        Initialize(Settings("content", server->baseUrl() + "/catalog.json"));
    }

    Catalog catalog;
    std::unique_ptr<ContentServer> server;
};

TEST_F(SceneContentTest, ScenesAndPrefabsLoadThroughTheCatalog) {
    // The lamp is listed under its main key although the scene file refers to it as
    // "prefabs/lamp".
    EXPECT_EQ(catalog.Find("Scene/Home")->dependencies,
              (std::vector<std::string>{"UI/PauseUI/PauseUI", "models/box", "lamp"}));
    auto size = AssetSystem::GetDownloadSizeAsync("Scene/Home");
    ASSERT_TRUE(Wait(size));
    // Among the scene and its dependencies just the lamp is remote, so the size is that of the one
    // remote bundle.
    EXPECT_EQ(size.Result(), catalog.FindBundle("remote")->size);

    auto home = AssetSystem::LoadSceneAsync("Scene/Home", LoadSceneMode::Additive);
    ASSERT_TRUE(Wait(home));
    ASSERT_EQ(home.Status(), AsyncOperationStatus::Succeeded) << home.Error() << "\n"
                                                              << testing::PrintToString(log.messages());
    Scene scene = home.Result().scene();
    EXPECT_EQ(scene.name(), "Home");
    std::vector<GameObject*> roots = scene.GetRootGameObjects();
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0]->name(), "Floor");
    // The renderer shows that the model named in the scene file was resolved to the box asset.
    EXPECT_NE(roots[0]->GetComponent<MeshRenderer>(), nullptr);
    // The name given in the scene replaces the template's own "Lamp"; the third root has no such
    // override and keeps "PauseUI".
    EXPECT_EQ(roots[1]->name(), "Lamp1");
    EXPECT_NE(roots[1]->transform()->Find("Bulb"), nullptr);
    EXPECT_EQ(roots[2]->name(), "PauseUI");
    EXPECT_EQ(server->requestCount("/" + catalog.FindBundle("remote")->file), 1);
    // The box is held by the scene and by the lamp template.
    EXPECT_EQ(AssetSystem::referenceCount("models/box"), 2);

    // Parented to a root of the loaded scene, so the panel goes away with that scene. It is not
    // released separately, yet the count at the end must be 0.
    auto panel = AssetSystem::InstantiateAsync("UI/PauseUI/PauseUI", roots[0]->transform());
    ASSERT_TRUE(Wait(panel));
    ASSERT_EQ(panel.Status(), AsyncOperationStatus::Succeeded) << panel.Error();
    EXPECT_EQ(panel.Result()->transform()->parent(), roots[0]->transform());
    EXPECT_NE(panel.Result()->transform()->Find("Close"), nullptr);
    auto file = AssetSystem::LoadAssetAsync<SceneFileAsset>("UI/PauseUI/PauseUI");
    ASSERT_TRUE(Wait(file));
    // The path is relative to the assets folder, which no longer exists by now; it tells where the
    // asset came from.
    EXPECT_EQ(file.Result()->file, "prefabs/UI/PauseUI/PauseUI.json");

    ASSERT_TRUE(Wait(AssetSystem::UnloadSceneAsync(home)));
    AssetSystem::Release(file);
    EXPECT_EQ(AssetSystem::loadedAssetCount(), 0);
}

TEST_F(SceneContentTest, ATemplateWithErrorsFailsWithTheFileAndReason) {
    auto broken = AssetSystem::InstantiateAsync("UI/Broken/Broken");
    ASSERT_TRUE(Wait(broken));
    EXPECT_EQ(broken.Status(), AsyncOperationStatus::Failed);
    // The message has to name the key asked for, the source file and, checked below, the offending
    // component.
    EXPECT_NE(broken.Error().find("instantiating 'UI/Broken/Broken' failed: prefabs/UI/Broken/Broken.json"),
              std::string::npos)
        << broken.Error();
    EXPECT_NE(broken.Error().find("Nope"), std::string::npos) << broken.Error();
    // No half-built object may stay in the scene, and the failed load must give back its assets
    // although the test releases nothing.
    EXPECT_EQ(GameObject::Find("Broken"), nullptr);
    EXPECT_EQ(AssetSystem::loadedAssetCount(), 0);
}

}  // namespace
