/*
 * Checks that what ResourceManager loads through AssetSystem is also handed back. The fixture
 * clears the content source, and the tests then read AssetSystem's reference and instance counts
 * after an object is destroyed, released by hand, hidden on quit or unloaded with its scene. Loads
 * are tasks that advance with engine frames, so a helper steps frames until a task ends and then
 * takes its result. Where a LogCapture is opened at the start of a test, it shows whether anything
 * was released a second time.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/ContentError.h"
#include "content/ObjRef.h"
#include "content/ResourceManager.h"
#include "content/ShaderVariantCollection.h"
#include "content/ShaderWarmup.h"
#include "platform/assets/AssetSystem.h"
#include "platform/assets/SceneFileAsset.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/log/LogCapture.h"
#include "support/EngineFixture.h"

using namespace th;

namespace {

// The loader over the keyed asset system and the game's shipped catalog.
class AssetContentTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // With no source set, loads reach AssetSystem, which is what the counts below rely on.
        ResourceManager::SetSource(nullptr);
    }
    void TearDown() override {
        // The warm-up counts are shared by the whole program and would otherwise carry over into
        // the next test.
        ShaderWarmup::ResetCounts();
        EngineFixture::TearDown();
    }

    // Result() throws the error of a faulted task, so this suits loads that must succeed. Tests of
    // failing loads step the frames themselves.
    template <class T>
    static T Await(const Task<T>& task, int maxFrames = 60) {
        for (int i = 0; i < maxFrames && !task.IsCompleted(); ++i)
            Frames(1);
        // An ASSERT returns without a value and would not compile in a function that returns T,
        // hence EXPECT.
        EXPECT_TRUE(task.IsCompleted());
        return task.Result();
    }
    // Templates of engine components only (this program does not link the game's panels).
    static GameObject* Instance(const std::string& key) {
        return Await(ResourceManager::Instance()->LoadPrefab(key)).get();
    }
    static bool WarnedTwice(const LogCapture& log) {
        // One matching warning is enough for true.
        for (const std::string& line : log.messages(LogLevel::Warning))
            if (line.find("already released") != std::string::npos) return true;
        return false;
    }
};

}  // namespace

TEST_F(AssetContentTest, InstancesAreHandedBackToTheAssetSystemOnce) {
    LogCapture log;
    GameObject* hidden = Instance("Demo/Counter");
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(AssetSystem::trackedInstanceCount(), 1);
    EXPECT_GE(AssetSystem::referenceCount("Demo/Counter"), 1);
    // Hiding must not release: the count stays at 1 here and falls to 0 after Destroy and one more
    // frame.
    hidden->SetActive(false);
    Frames(1);
    EXPECT_EQ(AssetSystem::trackedInstanceCount(), 1);
    Object::Destroy(hidden);
    Frames(1);
    EXPECT_EQ(AssetSystem::trackedInstanceCount(), 0);
    EXPECT_EQ(AssetSystem::referenceCount("Demo/Counter"), 0);

    GameObject* released = Instance("Demo/TrayButton");
    // The Ptr turns null once the object is gone; the raw pointer would not, so it must not be
    // used after the release.
    Ptr<GameObject> releasedRef = released;
    released->GetComponent<ObjRef>()->Release();
    Frames(1);
    EXPECT_EQ(releasedRef, nullptr);
    EXPECT_EQ(AssetSystem::trackedInstanceCount(), 0);
    EXPECT_FALSE(WarnedTwice(log));
}

TEST_F(AssetContentTest, ScenesAndTheirInstancesGoTogether) {
    LogCapture log;
    // The demo room holds engine components only, so this test needs no game library.
    LoadedScene home =
        Await(ResourceManager::Instance()->LoadSceneAsync("DemoRoom", LoadSceneMode::Additive));
    ASSERT_TRUE(home.isLoaded());
    EXPECT_EQ(home.scene.name(), "DemoRoom");
    EXPECT_GE(AssetSystem::referenceCount("Scene/DemoRoom"), 1);
    // New instances go into the active scene, so this must come before LoadEffect for the arrow to
    // belong to DemoRoom and leave with it.
    SceneManager::SetActiveScene(home.scene);
    GameObject* arrow = Await(ResourceManager::Instance()->LoadEffect("Arrowhead")).get();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->scene().name(), "DemoRoom");

    Await(ResourceManager::Instance()->UnLoadSceneAsync(home));
    EXPECT_FALSE(home.isLoaded());
    EXPECT_EQ(AssetSystem::referenceCount("Scene/DemoRoom"), 0);
    EXPECT_EQ(AssetSystem::trackedInstanceCount(), 0);
    EXPECT_EQ(AssetSystem::referenceCount("Effect/Arrowhead/Arrowhead"), 0);
    EXPECT_FALSE(WarnedTwice(log));

    // Unloading it again fails the task.
    auto again = ResourceManager::Instance()->UnLoadSceneAsync(home);
    for (int i = 0; i < 5 && !again.IsCompleted(); ++i)
        Frames(1);
    EXPECT_TRUE(again.IsFaulted());
}

TEST_F(AssetContentTest, QuittingReleasesHiddenInstances) {
    GameObject* panel = Instance("Demo/Counter");
    // The quit message has to come before the hide. After it, SetActive(false) hands the instance
    // back, while in the first test the same call kept it.
    Engine::SendApplicationQuit();
    panel->SetActive(false);
    Frames(1);
    EXPECT_EQ(AssetSystem::trackedInstanceCount(), 0);
}

TEST_F(AssetContentTest, AssetsShaderWarmUpAndMissingKeys) {
    ContentHandle template_ = Await(ResourceManager::Instance()->LoadAsset<SceneFileAsset>("UI/OPUI/OPUI"));
    ASSERT_TRUE(template_.IsValid());
    EXPECT_EQ(template_.Result<std::shared_ptr<SceneFileAsset>>()->key, "UI/OPUI/OPUI");
    EXPECT_EQ(AssetSystem::referenceCount("UI/OPUI/OPUI"), 1);
    ResourceManager::Instance()->UnloadAsset(template_);
    EXPECT_EQ(AssetSystem::referenceCount("UI/OPUI/OPUI"), 0);

    // Starting from zero makes the single warm-up counted below the one LoadSvc runs.
    ShaderWarmup::ResetCounts();
    auto svc = ResourceManager::Instance()->LoadSvc();
    Await(svc);
    EXPECT_GT(ShaderWarmup::compiledVariantCount(), 0);
    EXPECT_EQ(ShaderWarmup::warmupAllCount(), 1);
    EXPECT_EQ(AssetSystem::referenceCount("Shader/svc"), 1);  // kept for the life of the process

    // No asset has this key, so the task must end as faulted within 30 frames, and reading its
    // result throws the ContentError.
    auto missing = ResourceManager::Instance()->LoadUI("NoSuchPanel");
    for (int i = 0; i < 30 && !missing.IsCompleted(); ++i)
        Frames(1);
    EXPECT_TRUE(missing.IsFaulted());
    EXPECT_THROW(missing.Result(), ContentError);
}
