/*
 * Supplies the components, asset resolver and fixture that the scene tests share.
 * SceneFixture::SetUp puts a MemoryResolver in front of the fixture folder and installs the scene
 * files, so a test can add JSON text to the resolver and load it by key through LoadScene. The
 * probes write to one static log that SetUp empties, so a test reads the lifecycle messages of its
 * own scene alone. Shape turns a loaded hierarchy into one string that is easy to compare.
 */
#include "SceneTestSupport.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/log/LogCapture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/CurveTraits.h"

namespace th::test {

TH_COMPONENT(Furniture, Funiture, _curStatus, Label, Board, BoardCollider, Partner, Glow, Marks, Offset, Turn,
             Tint, Levels, Main, Slots, mood, Curve, Surface, Icon, Spawn, Sound);
TH_COMPONENT(Counter);
TH_COMPONENT(LifecycleProbe, Label, Peer);

std::vector<std::string>& LifecycleProbe::log() {
    // A function-local static lives for the whole process, so entries outlast scenes and tests
    // until SceneFixture::SetUp clears them.
    static std::vector<std::string> entries;
    return entries;
}

void LifecycleProbe::Awake() {
    // Peer is read during Awake itself, so the entry shows whether the reference was already set
    // at that moment.
    log().push_back("Awake " + Label + (Peer ? " peer=" + Peer->Label : ""));
}

void LifecycleProbe::OnEnable() {
    log().push_back("OnEnable " + Label);
}

void LifecycleProbe::Start() {
    log().push_back("Start " + Label);
}

// The pointer refers into texts and goes stale when that entry is erased. Scene key "Home" is
// looked up as "scene:Home".
const std::string* MemoryResolver::Find(AssetType type, std::string_view key) const {
    if (type != AssetType::Scene && type != AssetType::Prefab) return nullptr;
    std::string name = (type == AssetType::Scene ? "scene:" : "prefab:") + std::string(key);
    auto it = texts.find(name);
    return it == texts.end() ? nullptr : &it->second;
}

std::optional<AssetText> MemoryResolver::LoadText(AssetType type, std::string_view key, std::string& error) {
    // A text given in memory wins over a file with the same key. Exists looks in the same order,
    // so the two agree.
    if (const std::string* text = Find(type, key)) return AssetText{*text, std::string(key) + ".json"};
    return FileAssetResolver::LoadText(type, key, error);
}

bool MemoryResolver::Exists(AssetType type, std::string_view key, std::string& error) {
    return Find(type, key) || FileAssetResolver::Exists(type, key, error);
}

void SceneFixture::SetUp() {
    EngineFixture::SetUp();
    resolver_ = std::make_shared<MemoryResolver>(TH_SCENE_FIXTURES);
    SceneAssets::SetResolver(resolver_);
    SceneFiles::Install();
    LifecycleProbe::log().clear();
}

void SceneFixture::TearDown() {
    // Unregisters the resolver while the engine is still up, undoing SetUp in reverse order.
    SceneAssets::SetResolver(nullptr);
    EngineFixture::TearDown();
}

::testing::AssertionResult SceneFixture::LoadScene(const std::string& key) {
    // The capture has to begin before the load, or the messages that explain a failure would be
    // missed.
    LogCapture capture;
    SceneManager::LoadScene(key);
    Frames(1);
    if (SceneManager::GetActiveScene().name() == SceneFiles::SceneName(key))
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "scene " << key << " did not load";
    for (const std::string& line : capture.messages())
        failure << "\n" << line;
    return failure;
}

std::string SceneFixture::Shape(const GameObject* go) {
    std::string text = go->name();
    const auto& children = go->transform()->children();
    // A leaf is its bare name. A parent A with children B and C, where B holds D, gives "A(B(D),
    // C)".
    if (children.empty()) return text;
    text += "(";
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (i > 0) text += ", ";
        text += Shape(children[i]->gameObject());
    }
    return text + ")";
}

}  // namespace th::test
