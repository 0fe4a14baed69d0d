/*
 * Checks ResourceManager against a source that records its calls, and then FileContentSource
 * against the shipped files. The first fixture installs a fresh recorder for each test, so
 * requests and releases can be compared exactly. Instances carry an ObjRef that holds the content
 * handle, and the tests follow this handle through destroying, manual release, copying, quitting
 * and scene unloading. The rule throughout is that one load leads to one release at most. The
 * source is shared by the whole program, so both fixtures set it back to null at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/ContentError.h"
#include "content/FileContentSource.h"
#include "content/ObjRef.h"
#include "content/RecordingContentSource.h"
#include "content/ResourceManager.h"
#include "content/ShaderVariantCollection.h"
#include "content/ShaderWarmup.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/SceneManager.h"
#include "support/EngineFixture.h"

using namespace th;

namespace {

class ResourceManagerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        recorder = std::make_shared<test::RecordingContentSource>();
        ResourceManager::SetSource(recorder);
    }
    void TearDown() override {
        ResourceManager::SetSource(nullptr);
        EngineFixture::TearDown();
    }

    template <class T>
    static void RunUntilDone(const Task<T>& task, int maxFrames = 10) {
        // The recorder answers after a single frame, so ten frames leave ample room.
        for (int i = 0; i < maxFrames && !task.IsCompleted(); ++i)
            Frames(1);
        ASSERT_TRUE(task.IsCompleted());
    }
    // A tracked instance of a template the recorder knows.
    GameObject* Loaded(const std::string& panel) {
        // The template has to be known before the load runs, or the recorder fails the task.
        recorder->knownTemplates.push_back(ResourceManager::UIKey(panel));
        auto task = ResourceManager::Instance()->LoadUI(panel);
        RunUntilDone(task);
        return task.Result().get();
    }

    std::shared_ptr<test::RecordingContentSource> recorder;
};

}  // namespace

TEST_F(ResourceManagerTest, KeysOfScenesPanelsEffectsAndAssets) {
    recorder->knownTemplates = {"UI/PauseUI/PauseUI", "Effect/Arrowhead/Arrowhead", "Plain/Key"};
    ResourceManager* loader = ResourceManager::Instance();
    auto scene = loader->LoadSceneAsync("Home", LoadSceneMode::Additive);
    auto ui = loader->LoadUI("PauseUI");
    auto effect = loader->LoadEffect("Arrowhead");
    auto prefab = loader->LoadPrefab("Plain/Key");
    auto asset = loader->LoadAsset<ShaderVariantCollection>("UI/OPUI/OPUI");
    // The loads are all started before a frame passes, so the recorder holds them in the order of
    // these calls, and expected[i] can be matched by index.
    auto svc = loader->LoadSvc();
    RunUntilDone(svc);
    RunUntilDone(scene);

    struct Expected {
        std::string what;
        std::string key;
    };
    std::vector<Expected> expected = {{"scene", "Scene/Home"},
                                      {"instantiate", "UI/PauseUI/PauseUI"},
                                      {"instantiate", "Effect/Arrowhead/Arrowhead"},
                                      {"instantiate", "Plain/Key"},
                                      {"asset", "UI/OPUI/OPUI"},
                                      {"asset", "Shader/svc"}};
    ASSERT_EQ(recorder->requests.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(recorder->requests[i].what, expected[i].what) << i;
        EXPECT_EQ(recorder->requests[i].key, expected[i].key) << i;
    }
    // Scenes load in the mode asked for, activated on load, at priority 100.
    EXPECT_EQ(recorder->requests[0].mode, LoadSceneMode::Additive);
    EXPECT_TRUE(recorder->requests[0].activateOnLoad);
    EXPECT_EQ(recorder->requests[0].priority, 100);

    EXPECT_EQ(ui.Result()->name(), "UI/PauseUI/PauseUI");
    EXPECT_EQ(effect.Result()->name(), "Effect/Arrowhead/Arrowhead");
    // Each load that creates an object must attach a tracker with a live handle that has not been
    // released yet.
    for (const auto* task : {&ui, &effect, &prefab}) {
        ObjRef* tracker = task->Result()->GetComponent<ObjRef>();
        ASSERT_NE(tracker, nullptr);
        EXPECT_TRUE(tracker->ObjAsset.IsValid());
        EXPECT_FALSE(tracker->isReleased);
    }
    // The shader variants stay loaded; an asset is handed back by its caller.
    EXPECT_EQ(ResourceManager::keptAssetCount(), 1);
    ASSERT_TRUE(asset.IsCompletedSuccessfully());
    // Two unloads of the same result must count as one release.
    loader->UnloadAsset(asset.Result());
    loader->UnloadAsset(asset.Result());
    EXPECT_EQ(recorder->ReleasesOf("UI/OPUI/OPUI"), 1);
    EXPECT_EQ(recorder->ReleasesOf("Shader/svc"), 0);

    EXPECT_EQ(ResourceManager::SceneKey("Level3"), "Scene/Level3");
}

TEST_F(ResourceManagerTest, UnknownTemplateFailsTheTaskAndAddsNothing) {
    ResourceManager* loader = ResourceManager::Instance();
    // Counted after Instance(), so that an object made for the loader itself does not show up as a
    // difference.
    size_t before = Engine::objectCount();
    auto task = loader->LoadUI("Missing");
    RunUntilDone(task);
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), ContentError);
    EXPECT_EQ(Engine::objectCount(), before);
}

// Goes through the ways an instance can end and counts releases by key, using another panel for
// each part so that the counts do not mix.
TEST_F(ResourceManagerTest, AnInstanceIsReleasedExactlyOnce) {
    // Hidden while its scene stays: kept. Destroyed: released once.
    GameObject* hidden = Loaded("HomeUI");
    hidden->SetActive(false);
    Frames(1);
    EXPECT_EQ(recorder->ReleasesOf("UI/HomeUI/HomeUI"), 0);
    EXPECT_FALSE(hidden->GetComponent<ObjRef>()->isReleased);
    // Shown again before Destroy, so the release counted next comes from destroying a visible
    // object.
    hidden->SetActive(true);
    Object::Destroy(hidden);
    Frames(1);
    EXPECT_EQ(recorder->ReleasesOf("UI/HomeUI/HomeUI"), 1);

    // Released by hand, then destroyed: still once.
    GameObject* manual = Loaded("PauseUI");
    Ptr<GameObject> manualRef = manual;
    ObjRef* tracker = manual->GetComponent<ObjRef>();
    tracker->Release();
    EXPECT_TRUE(tracker->isReleased);
    // The second call finds the tracker already released and must not reach the source. The object
    // itself is destroyed in the frame that follows.
    tracker->Release();
    Frames(1);
    EXPECT_EQ(manualRef, nullptr);  // handing the instance back destroyed it
    EXPECT_EQ(recorder->ReleasesOf("UI/PauseUI/PauseUI"), 1);

    // A copy of an instance was not made by the source and hands nothing back.
    GameObject* original = Loaded("MaskUI");
    GameObject* copy = Instantiate(original, nullptr, true);
    // The copy has its own ObjRef, but without a valid handle. Otherwise destroying the copy would
    // release content the original still uses.
    EXPECT_FALSE(copy->GetComponent<ObjRef>()->ObjAsset.IsValid());
    Object::Destroy(copy);
    Frames(1);
    EXPECT_EQ(recorder->ReleasesOf("UI/MaskUI/MaskUI"), 0);
    Object::Destroy(original);
    Frames(1);
    EXPECT_EQ(recorder->ReleasesOf("UI/MaskUI/MaskUI"), 1);
}

TEST_F(ResourceManagerTest, QuittingOrUnloadingReleasesDisabledInstances) {
    GameObject* panel = Loaded("SteerUI");
    Ptr<GameObject> panelRef = panel;
    Engine::SendApplicationQuit();
    // SendApplicationQuit sets this flag on the tracker, and with it a hide counts as the end of
    // the instance.
    EXPECT_TRUE(panel->GetComponent<ObjRef>()->isQuitting);
    panel->SetActive(false);
    // The release happens inside SetActive, before a frame has passed. The frame after it destroys
    // the object and must not add a second release.
    EXPECT_EQ(recorder->ReleasesOf("UI/SteerUI/SteerUI"), 1);
    Frames(1);
    EXPECT_EQ(panelRef, nullptr);
    EXPECT_EQ(recorder->ReleasesOf("UI/SteerUI/SteerUI"), 1);

    // An instance that goes with its scene is handed back once.
    Scene room = SceneManager::CreateScene("Room");
    // Made active before the load, so that the instance is created in Room and goes when Room is
    // unloaded.
    SceneManager::SetActiveScene(room);
    Loaded("DebugUI");
    SceneManager::UnloadSceneAsync(room);
    Frames(1);
    EXPECT_EQ(recorder->ReleasesOf("UI/DebugUI/DebugUI"), 1);
}

TEST_F(ResourceManagerTest, ANewLoaderAfterASingleModeLoad) {
    ResourceManager* first = ResourceManager::Instance();
    EXPECT_EQ(ResourceManager::Instance(), first);
    EXPECT_EQ(first->gameObject()->name(), "ResourceManager");
    // A scene with no content of its own; its callback just reports success.
    SceneManager::RegisterScene({"Other", "", [](Scene) { return true; }});
    SceneManager::LoadScene("Other");
    Frames(2);
    // Instance() is asked again after the scene change. The loader it returns lives in the new
    // scene, and the earlier pointer must not be used any more.
    ResourceManager* second = ResourceManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->gameObject()->scene().name(), "Other");
    // The new loader still uses the recorder, because the source is set on the class and not on
    // one loader.
    recorder->knownTemplates.push_back("UI/HomePanel/HomePanel");
    auto task = second->LoadUI("HomePanel");
    RunUntilDone(task);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

// The shipped assets folder as the source.
class FileContentTest : public test::EngineFixture {
protected:
    void TearDown() override {
        ResourceManager::SetSource(nullptr);
        ShaderWarmup::ResetCounts();
        EngineFixture::TearDown();
    }
};

TEST_F(FileContentTest, ShaderWarmUpCompilesTheShippedVariants) {
    ResourceManager::SetSource(std::make_shared<FileContentSource>());
    ShaderWarmup::ResetCounts();
    std::vector<std::string> compiled;
    // The compiler callback notes the shader name of each variant, so the reported count can be
    // checked against real calls.
    ShaderWarmup::SetCompiler([&](const ShaderVariant& v) { compiled.push_back(v.shader); }, nullptr);
    auto task = ResourceManager::Instance()->LoadSvc();
    for (int i = 0; i < 5 && !task.IsCompleted(); ++i)
        Frames(1);
    // Removed before the first ASSERT, which may leave the test early, because the callback refers
    // to the local vector.
    ShaderWarmup::SetCompiler(nullptr, nullptr);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_FALSE(compiled.empty());
    EXPECT_NE(std::find(compiled.begin(), compiled.end(), "Standard"), compiled.end());
    EXPECT_EQ(ShaderWarmup::compiledVariantCount(), static_cast<int>(compiled.size()));
    EXPECT_EQ(ShaderWarmup::warmupAllCount(), 1);
}

TEST_F(FileContentTest, MissingFilesFailTheirTasks) {
    // Used directly, without ResourceManager, so the failures seen are those of the source itself.
    FileContentSource source;
    auto scene = source.LoadScene("Scene/NoSuchScene", LoadSceneMode::Additive, true, 100);
    auto instance = source.Instantiate("UI/NoSuchPanel/NoSuchPanel", nullptr, false, true);
    auto asset = source.LoadAsset("Shader/none", AssetRequest::Of<ShaderVariantCollection>());
    // This key does exist. The task fails because the asset is asked for as an int.
    auto wrongType = source.LoadAsset("Shader/svc", AssetRequest::Of<int>());
    Frames(3);
    EXPECT_TRUE(scene.IsFaulted());
    EXPECT_TRUE(instance.IsFaulted());
    EXPECT_TRUE(asset.IsFaulted());
    EXPECT_TRUE(wrongType.IsFaulted());
    // The failure reaches the caller as a ContentError when the result is read.
    EXPECT_THROW(instance.Result(), ContentError);
}
