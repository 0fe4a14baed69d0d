/*
 * Runs the asset system against a small content tree and checks its bookkeeping: reference counts
 * per key, loaded bundles, tracked instances and the validity of handles. A test asks for
 * something by key, gets a handle that is not done yet, steps frames until it is, then reads
 * status, result and counters. The counters belong to the static AssetSystem, so loads, instances
 * and scenes in one test all add to the same totals, and several tests end by expecting them back
 * at zero. The last test stands outside the fixture because it needs initialisation to fail.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "platform/assets/TextAsset.h"
#include "platform/async/Task.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/storage/File.h"

using namespace th;
using test::TestPrefab;

namespace {

// Gives each test its own built content and an asset system started on it. The tests take their
// handles and release them by hand, since the counts they check depend on who still holds what.
class AssetSystemTest : public test::ContentFixture {
protected:
    // The content has to be built before the system is initialised, because initialisation reads
    // the catalog file and fails without one.
    void SetUp() override {
        ContentFixture::SetUp();
        catalog = BuildContent();
        Initialize(Settings());
    }

    // Steps frames until the load is done, whether it succeeded or not, so the caller has to check
    // the status before using the result. Each call takes one reference on the key, which stays
    // until the caller releases the handle.
    template <class T>
    AsyncOperationHandle<std::shared_ptr<T>> Load(const std::string& key) {
        auto handle = AssetSystem::LoadAssetAsync<T>(key);
        EXPECT_TRUE(Wait(handle));
        return handle;
    }

    // Flips one bit in the middle of a shipped bundle's file.
    bool CorruptShippedBundle(const std::string& name) {
        // An unknown bundle name gives false, so a test that asserts on this helper stops instead
        // of running on undamaged content.
        const CatalogBundle* bundle = catalog.FindBundle(name);
        if (!bundle) return false;
        std::string path = dir / ("content/bundles/" + bundle->file);
        std::vector<std::uint8_t> bytes = *File::ReadAllBytes(path);
        // The file keeps its length, so only a check of the content can notice the change. Calling
        // this twice on the same bundle would flip the bit back and restore the file.
        bytes[bytes.size() / 2] ^= 0x01;
        return File::WriteAllBytes(path, bytes);
    }

    // What BuildContent returned, kept to look up a bundle's file name and the hash its error
    // message must quote.
    Catalog catalog;
};

// Follows one key's reference count through two instances: 1, 2, back to 1 when the first is
// released by its object, and 0 when the second is released by its handle.
TEST_F(AssetSystemTest, InstantiatesKeysWithTrackedHandles) {
    auto handle = AssetSystem::InstantiateAsync("UI/PauseUI/PauseUI");
    // Never done in the frame it was asked for.
    EXPECT_FALSE(handle.IsDone());
    // None is the status of an operation still under way; Succeeded or Failed comes only once it
    // is done.
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::None);
    ASSERT_TRUE(Wait(handle));
    ASSERT_EQ(handle.Status(), AsyncOperationStatus::Succeeded) << handle.Error();
    GameObject* panel = handle.Result();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->name(), "PauseUI");
    EXPECT_NE(panel->transform()->Find("Close"), nullptr);
    EXPECT_EQ(AssetSystem::referenceCount("UI/PauseUI/PauseUI"), 1);
    EXPECT_EQ(AssetSystem::trackedInstanceCount(), 1);

    // A second instance shares the loaded template.
    GameObject* parent = GameObject::Create("Canvas");
    auto second = AssetSystem::InstantiateAsync("UI/PauseUI/PauseUI", parent->transform());
    ASSERT_TRUE(Wait(second));
    EXPECT_EQ(second.Result()->transform()->parent(), parent->transform());
    EXPECT_EQ(AssetSystem::referenceCount("UI/PauseUI/PauseUI"), 2);
    // References are counted per instance, bundles per file: two instances of the one template
    // still need a single bundle.
    EXPECT_EQ(AssetSystem::loadedBundleCount(), 1);

    // The object alone is enough here: the system finds the handle that made it and ends that
    // handle too.
    EXPECT_TRUE(AssetSystem::ReleaseInstance(panel));
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(handle.Result(), nullptr);  // the released handle no longer names the object
    // The object is no longer tracked, so the second call is refused. It must not take away the
    // reference that belongs to the other instance.
    EXPECT_FALSE(AssetSystem::ReleaseInstance(panel));
    Frames(1);
    // Both instances have the same name, so this lookup can only prove the point after a frame has
    // carried out the destruction of the first.
    EXPECT_EQ(GameObject::Find("PauseUI"), second.Result().get());  // only the second is left
    EXPECT_EQ(AssetSystem::referenceCount("UI/PauseUI/PauseUI"), 1);

    // Releasing the handle itself destroys its instance too; then nothing is loaded.
    EXPECT_TRUE(AssetSystem::Release(second));
    Frames(1);
    EXPECT_EQ(GameObject::Find("PauseUI"), nullptr);
    EXPECT_EQ(AssetSystem::referenceCount("UI/PauseUI/PauseUI"), 0);
    EXPECT_EQ(AssetSystem::loadedAssetCount(), 0);
    EXPECT_EQ(AssetSystem::loadedBundleCount(), 0);
    EXPECT_EQ(AssetSystem::trackedInstanceCount(), 0);
    // An object the asset system did not make is refused in the same way as one already released.
    EXPECT_FALSE(AssetSystem::ReleaseInstance(GameObject::Create("NotAnInstance")));
}

// Two loads of one key give two handles on one shared asset. The test then takes the count from 2
// to 0 through a copied handle, a refused second release and an extra Acquire.
TEST_F(AssetSystemTest, LoadedAssetsAreCountedAndReleasedOnce) {
    auto first = Load<test::TestPrefab>("UI/OPUI/OPUI");
    auto second = Load<test::TestPrefab>("UI/OPUI/OPUI");
    ASSERT_EQ(first.Status(), AsyncOperationStatus::Succeeded) << first.Error();
    EXPECT_EQ(first.Result(), second.Result());
    EXPECT_EQ(first.Result()->name, "OPUI");
    EXPECT_EQ(AssetSystem::referenceCount("UI/OPUI/OPUI"), 2);
    // Loading without instantiating makes no object.
    EXPECT_EQ(GameObject::Find("OPUI"), nullptr);
    // A weak pointer watches the asset without keeping it alive, so it can show later that the
    // last release really freed it.
    std::weak_ptr<TestPrefab> asset = first.Result();

    // A copy names the same operation and adds no reference. Releasing the copy therefore ends the
    // first handle as well, and the count goes from 2 to 1, not further.
    AsyncOperationHandle<> untyped = first;  // what the game keeps to release later
    EXPECT_TRUE(AssetSystem::Release(untyped));
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ(AssetSystem::referenceCount("UI/OPUI/OPUI"), 1);
    // The refused release is logged with the operation and key it came from, and leaves the count
    // at 1, which is now the second handle's.
    EXPECT_FALSE(AssetSystem::Release(first));
    EXPECT_EQ(log.Count("Releasing an asset operation handle that is invalid or already released "
                        "(LoadAssetAsync UI/OPUI/OPUI)"),
              1u);
    EXPECT_EQ(AssetSystem::referenceCount("UI/OPUI/OPUI"), 1);

    // An acquired handle needs one release more.
    AssetSystem::Acquire(second);
    // The first release only undoes the Acquire, so the handle stays valid; the next one gives
    // back the load itself and the count falls to 0.
    EXPECT_TRUE(AssetSystem::Release(second));
    EXPECT_TRUE(second.IsValid());
    EXPECT_TRUE(AssetSystem::Release(second));
    EXPECT_EQ(AssetSystem::referenceCount("UI/OPUI/OPUI"), 0);
    EXPECT_TRUE(asset.expired());
    EXPECT_EQ(AssetSystem::loadedBundleCount(), 0);
    EXPECT_FALSE(AssetSystem::Release(AsyncOperationHandle<>()));

    // Released before it finished: it still finishes, and lets go at once.
    auto early = AssetSystem::LoadAssetAsync<TextAsset>("Data/hello");
    // Waiting on the released handle still works and its status can be read, but the result is
    // null because nobody was left to hold the asset.
    EXPECT_TRUE(AssetSystem::Release(early));
    ASSERT_TRUE(Wait(early));
    EXPECT_EQ(early.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(early.Result(), nullptr);
    EXPECT_EQ(AssetSystem::loadedAssetCount(), 0);
}

TEST_F(AssetSystemTest, MissingKeysAndWrongTypesFailWithMessages) {
    // One request that must fail, with a piece of the message it must fail with.
    struct Case {
        AsyncOperationHandleBase handle;
        std::string error;
    };
    // Filling the list starts every request before the first wait, so the failures run side by
    // side and must not disturb each other.
    std::vector<Case> cases = {
        {AssetSystem::LoadAssetAsync<TestPrefab>("UI/Nope/Nope"),
         "no asset with key 'UI/Nope/Nope' in catalog 'Main'"},
        {AssetSystem::InstantiateAsync("Effect/Missing/Missing"),
         "no asset with key 'Effect/Missing/Missing'"},
        {AssetSystem::LoadSceneAsync("Scene/Nowhere"), "no asset with key 'Scene/Nowhere'"},
        {AssetSystem::LoadAssetAsync<TextAsset>("UI/OPUI/OPUI"),
         "asset 'UI/OPUI/OPUI' is a TestPrefab, not the type asked for"},
        {AssetSystem::InstantiateAsync("Data/hello"),
         "asset 'Data/hello' is a TextAsset, which cannot be instantiated"},
        {AssetSystem::LoadSceneAsync("UI/OPUI/OPUI"), "asset 'UI/OPUI/OPUI' is a TestPrefab, not a scene"},
        {AssetSystem::InstantiateAsync("Odd/thing"),
         "no loader is registered for asset type 'Mystery' (key 'Odd/thing')"},
        {AssetSystem::GetDownloadSizeAsync("Nothing"), "no asset or label 'Nothing' in catalog 'Main'"},
        {AssetSystem::UnloadSceneAsync(AsyncOperationHandle<SceneInstance>()),
         "not of a scene loaded by the asset system"},
    };
    for (Case& c : cases) {
        ASSERT_TRUE(Wait(c.handle));
        EXPECT_EQ(c.handle.Status(), AsyncOperationStatus::Failed) << c.error;
        // The text is searched for, not compared whole, because some entries give only part of the
        // message; the one for Effect/Missing/Missing leaves out the catalog's name.
        EXPECT_NE(c.handle.Error().find(c.error), std::string::npos) << c.handle.Error();
    }
    // The failed handles are still alive in the list and none was released, so a failure has to
    // drop its own holds. This matters for keys that exist but have the wrong type, such as
    // UI/OPUI/OPUI asked for as a TextAsset.
    EXPECT_EQ(AssetSystem::loadedAssetCount(), 0);
    EXPECT_EQ(AssetSystem::loadedBundleCount(), 0);
    EXPECT_EQ(AssetSystem::trackedInstanceCount(), 0);
    EXPECT_EQ(SceneManager::GetSceneByName("Nowhere").IsValid(), false);
}

// A failed load throws at the co_await, so the line after it runs only with a loaded asset, and
// the exception ends up in the returned task.
Task<std::string> GreetingOf(const std::string& key) {
    std::shared_ptr<TextAsset> text = co_await AssetSystem::LoadAssetAsync<TextAsset>(key).AsTask();
    co_return text->text;
}

TEST_F(AssetSystemTest, HandlesAreAwaitableAsTasks) {
    Task<std::string> found = GreetingOf("Data/hello");
    Task<std::string> missing = GreetingOf("Data/absent");
    ASSERT_TRUE(test::StepUntil([&] { return found.IsCompleted() && missing.IsCompleted(); }));
    EXPECT_EQ(found.Result(), "hello, haven");
    ASSERT_TRUE(missing.IsFaulted());
    try {
        // Rethrowing is how the stored exception's type is checked: anything but an AssetException
        // would pass the catch below and fail the test.
        std::rethrow_exception(missing.Exception());
    } catch (const AssetException& e) {
        EXPECT_NE(std::string(e.what()).find("no asset with key 'Data/absent'"), std::string::npos);
    }
}

TEST_F(AssetSystemTest, ScenesLoadByKeyWithTheirDependenciesAndReleaseOnUnload) {
    auto home = AssetSystem::LoadSceneAsync("Scene/Home", LoadSceneMode::Additive);
    ASSERT_TRUE(Wait(home));
    ASSERT_EQ(home.Status(), AsyncOperationStatus::Succeeded) << home.Error();
    Scene scene = home.Result().scene();
    EXPECT_EQ(scene.name(), "Home");
    EXPECT_EQ(scene.path(), "Scene/Home");
    EXPECT_TRUE(scene.isLoaded());
    EXPECT_EQ(scene.rootCount(), 3);           // Floor, Sofa and the placed PauseUI
    EXPECT_EQ(SceneManager::sceneCount(), 2);  // additive: the first scene stays
    EXPECT_EQ(AssetSystem::referenceCount("Scene/Home"), 1);
    // Nobody asked for this key by itself. The scene places a PauseUI, so loading the scene takes
    // a reference on that template and unloading must give it back.
    EXPECT_EQ(AssetSystem::referenceCount("UI/PauseUI/PauseUI"), 1);  // held by the scene asset

    // An instance parented into the scene goes when the scene goes.
    auto placed = AssetSystem::InstantiateAsync("UI/OPUI/OPUI", scene.GetRootGameObjects()[0]->transform());
    ASSERT_TRUE(Wait(placed));
    EXPECT_EQ(AssetSystem::trackedInstanceCount(), 1);

    auto unload = AssetSystem::UnloadSceneAsync(home);
    ASSERT_TRUE(Wait(unload));
    EXPECT_EQ(unload.Status(), AsyncOperationStatus::Succeeded) << unload.Error();
    EXPECT_FALSE(scene.isLoaded());
    EXPECT_FALSE(home.IsValid());
    // This handle was not released by hand. Its object was destroyed with the scene, which ended
    // the handle and dropped the reference on UI/OPUI/OPUI; otherwise the two counts of loaded
    // content below could not be zero.
    EXPECT_FALSE(placed.IsValid());
    EXPECT_EQ(AssetSystem::trackedInstanceCount(), 0);
    EXPECT_EQ(AssetSystem::loadedAssetCount(), 0);
    EXPECT_EQ(AssetSystem::loadedBundleCount(), 0);
}

// A scene switch takes no frame more than the scene manager's own steps: an unload is done in the
// next frame, a load after the scene manager's two loading frames, and neither (nor a failure) in
// the frame it was asked for.
TEST_F(AssetSystemTest, SceneLoadsAndUnloadsStartInTheFrameAsked) {
    // Loaded and finished first, so that the timed unload below has a real scene to work on.
    auto home = AssetSystem::LoadSceneAsync("Scene/Home", LoadSceneMode::Additive);
    ASSERT_TRUE(Wait(home));
    // The number of frames is how many engine steps after the request the handle must first be
    // done.
    struct Case {
        const char* label;
        AsyncOperationHandleBase handle;
        int frames;
        AsyncOperationStatus status;
    };
    // All four requests are made in the same frame, including an unload of Home and a new load of
    // it, so one count of steps serves them all.
    const Case cases[] = {
        {"unload", AssetSystem::UnloadSceneAsync(home), 1, AsyncOperationStatus::Succeeded},
        {"load", AssetSystem::LoadSceneAsync("Scene/Home", LoadSceneMode::Additive), 2,
         AsyncOperationStatus::Succeeded},
        {"failed load", AssetSystem::LoadSceneAsync("Scene/Nowhere"), 1, AsyncOperationStatus::Failed},
        {"failed unload", AssetSystem::UnloadSceneAsync(AsyncOperationHandle<SceneInstance>()), 1,
         AsyncOperationStatus::Failed},
    };
    int frames = 0;
    for (const Case& c : cases)
        EXPECT_FALSE(c.handle.IsDone()) << c.label << " done in the frame it was asked for";
    // After step 1 the cases with 1 frame must be done and the load, with 2, must not; after step
    // 2 all must be. The limit of 2 is the largest frame count in the table, so a slower case
    // would need a longer loop.
    for (; frames < 2; ++frames) {
        Engine::Step();
        for (const Case& c : cases)
            EXPECT_EQ(c.handle.IsDone(), frames + 1 >= c.frames) << c.label << " after " << frames + 1;
    }
    for (const Case& c : cases)
        EXPECT_EQ(c.handle.Status(), c.status) << c.label << ": " << c.handle.Error();
}

TEST_F(AssetSystemTest, SingleLoadsReplaceScenesAndHeldActivationWaits) {
    auto home = AssetSystem::LoadSceneAsync("Scene/Home");
    ASSERT_TRUE(Wait(home));
    // The last argument holds back activation. The handle still finishes, so the wait ends here,
    // while the scene switch is left until ActivateAsync is called.
    auto map = AssetSystem::LoadSceneAsync("Scene/Map", LoadSceneMode::Single, false);
    ASSERT_TRUE(Wait(map));
    ASSERT_EQ(map.Status(), AsyncOperationStatus::Succeeded) << map.Error();
    // Held at 0.9: nothing changed yet.
    EXPECT_FALSE(map.Result().scene().IsValid());
    EXPECT_TRUE(home.Result().scene().isLoaded());
    // Passing time alone must not activate the held scene, so Home has to survive these frames.
    Frames(3);
    EXPECT_TRUE(home.Result().scene().isLoaded());

    // Activation is a separate operation and not an asset handle, so it is stepped until its own
    // isDone.
    auto activation = map.Result().ActivateAsync();
    ASSERT_TRUE(test::StepUntil([&] { return activation->isDone(); }));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Map");
    EXPECT_FALSE(home.Result().scene().isLoaded());
    // The single load unloaded Home, which released it and its template.
    EXPECT_FALSE(home.IsValid());
    EXPECT_EQ(AssetSystem::referenceCount("Scene/Home"), 0);
    EXPECT_EQ(AssetSystem::referenceCount("UI/PauseUI/PauseUI"), 0);
    // Activation uses up no reference: the load's handle still holds Map until it is released
    // below.
    EXPECT_EQ(AssetSystem::referenceCount("Scene/Map"), 1);

    // Releasing a scene's handle unloads the scene.
    Scene mapScene = map.Result().scene();
    // The scene was copied out beforehand, so the check after the release asks the scene itself
    // and not a handle already let go.
    EXPECT_TRUE(AssetSystem::Release(map));
    Frames(1);
    EXPECT_FALSE(mapScene.isLoaded());
    EXPECT_EQ(AssetSystem::loadedAssetCount(), 0);
}

TEST_F(AssetSystemTest, ModelsAreInstantiableOutOfTheBox) {
    auto handle = AssetSystem::InstantiateAsync("models/box");
    ASSERT_TRUE(Wait(handle));
    ASSERT_EQ(handle.Status(), AsyncOperationStatus::Succeeded) << handle.Error();
    EXPECT_EQ(handle.Result()->name(), "box");
    EXPECT_NE(handle.Result()->GetComponent<MeshRenderer>(), nullptr);
    auto model = Load<Model>("models/box");
    EXPECT_EQ(model.Result()->parts.size(), 1u);
    // A second instance draws the same mesh as the first: the model's, not a copy.
    auto second = AssetSystem::InstantiateAsync("models/box");
    ASSERT_TRUE(Wait(second));
    ASSERT_EQ(second.Status(), AsyncOperationStatus::Succeeded) << second.Error();
    const std::shared_ptr<Mesh>& mesh = model.Result()->mesh;
    // Comparing the shared pointers compares identity, so a copy with equal contents would fail
    // here.
    EXPECT_EQ(handle.Result()->GetComponent<MeshFilter>()->sharedMesh, mesh);
    EXPECT_EQ(second.Result()->GetComponent<MeshFilter>()->sharedMesh, mesh);
}

TEST_F(AssetSystemTest, ACorruptShippedBundleIsRejected) {
    // The damage is done after the system was initialised and before the bundle is first used, so
    // it is the load that has to find it.
    ASSERT_TRUE(CorruptShippedBundle("ui"));

    auto handle = AssetSystem::InstantiateAsync("UI/PauseUI/PauseUI");
    ASSERT_TRUE(Wait(handle));
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
    // The message must quote the hash from the catalog, which shows what the file was checked
    // against.
    EXPECT_NE(
        handle.Error().find("failed its integrity check (expected SHA-256 " + catalog.FindBundle("ui")->hash),
        std::string::npos)
        << handle.Error();
    // One failed request logs one error, with no repeats from the steps it passed through.
    EXPECT_EQ(log.messages(LogLevel::Error).size(), 1u);
    EXPECT_EQ(GameObject::Find("PauseUI"), nullptr);
    EXPECT_EQ(AssetSystem::loadedAssetCount(), 0);
}

// A held bundle gives each file's bytes to its asset and keeps none; an asset let go and loaded
// again while the bundle stays held reads its file from the bundle again, checked as the first time.
TEST_F(AssetSystemTest, AFileLoadedAgainWhileItsBundleIsHeldIsReadAgainAndChecked) {
    auto pause = Load<TestPrefab>("UI/PauseUI/PauseUI");  // holds the ui bundle throughout
    auto op = Load<TestPrefab>("UI/OPUI/OPUI");
    ASSERT_EQ(op.Status(), AsyncOperationStatus::Succeeded) << op.Error();
    EXPECT_TRUE(AssetSystem::Release(op));
    // The released asset is gone, but its bundle stays loaded because the first handle still needs
    // it.
    EXPECT_EQ(AssetSystem::loadedBundleCount(), 1);

    auto again = Load<TestPrefab>("UI/OPUI/OPUI");
    ASSERT_EQ(again.Status(), AsyncOperationStatus::Succeeded) << again.Error();
    EXPECT_EQ(again.Result()->name, "OPUI");
    EXPECT_EQ(AssetSystem::loadedBundleCount(), 1);
    EXPECT_TRUE(AssetSystem::Release(again));

    ASSERT_TRUE(CorruptShippedBundle("ui"));
    // The bundle is still held, so this load fails only if the file is read and checked again;
    // bytes kept in memory would have hidden the damage.
    auto corrupt = Load<TestPrefab>("UI/OPUI/OPUI");
    EXPECT_EQ(corrupt.Status(), AsyncOperationStatus::Failed);
    EXPECT_NE(corrupt.Error().find("failed its integrity check"), std::string::npos) << corrupt.Error();
    EXPECT_EQ(pause.Result()->name, "PauseUI");  // what was loaded stays
}

// No fixture is used here, since it would supply working content. The test therefore resets the
// engine, quiets the log echo and starts the capture itself before initialising.
TEST(AssetSystemStartTest, WithoutACatalogEveryOperationFails) {
    test::ScratchDir empty;
    Engine::Reset();
    Debug::SetEchoToStderr(false);
    LogCapture log;
    AssetSettings settings;
    settings.localContentPath = empty / "content";
    settings.cachePath = empty / "cache";
    auto init = AssetSystem::InitializeAsync(settings);
    // Asked before initialisation has finished: it waits for it, and fails with it.
    auto load = AssetSystem::LoadAssetAsync<TextAsset>("Data/hello");
    ASSERT_TRUE(test::StepUntil([&] { return init.IsDone() && load.IsDone(); }));
    EXPECT_EQ(init.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(init.Error(), "no content catalog at " + (empty / "content/catalog.json"));
    EXPECT_FALSE(AssetSystem::isInitialized());
    // The waiting load reports the cause of the failed initialisation inside its own message, so
    // the missing catalog can be seen from either handle.
    EXPECT_EQ(load.Error(), "the asset system could not initialise: " + init.Error());
    EXPECT_TRUE(log.Contains("Asset system: " + init.Error()));

    test::ScratchDir malformed;
    // This is valid JSON with an asset entry that has no fields, so the error must come from
    // checking the contents and name the exact place, assets[0].key.
    malformed.Put("content/catalog.json",
                  R"({"format": 1, "catalogId": "Main", "bundles": [], "assets": [{}]})");
    // Only the content path changes. The second call shows that a failed initialisation does not
    // block another attempt, which then reports its own error.
    settings.localContentPath = malformed / "content";
    auto again = AssetSystem::InitializeAsync(settings);
    ASSERT_TRUE(test::StepUntil([&] { return again.IsDone(); }));
    EXPECT_NE(again.Error().find("is malformed: assets[0].key: missing"), std::string::npos) << again.Error();
    Engine::Reset();
}

}  // namespace
