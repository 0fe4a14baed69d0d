/*
 * Times the loading of a generated JSON scene, once through the scene manager with its lifecycle
 * calls and once as a bare build. The scene text and its prefab come from memory through a
 * resolver that the loader asks by key, so reading them from disk is not part of the figures.
 * Setup has to run before the first load, as it resets the engine and installs that resolver. Both
 * loops remove what they built with the timer paused, so each pass starts without the objects of
 * the last.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/log/Debug.h"
#include "platform/scene/FileAssetResolver.h"
#include "platform/scene/LifecycleHold.h"
#include "platform/scene/SceneAssets.h"
#include "platform/scene/SceneFiles.h"

// A 2,000-object scene the size of a busy panel screen or a furnished home: a camera, a canvas and 333
// instances of a six-object item prefab (image, button with a reference to its icon, texts), each
// instance placed and relabelled by overrides.
namespace {

using namespace th;

// 333 items of 6 objects are 1998, and the camera and the canvas make 2000. The object check and
// the counter in BM_SceneLoad2000 hold that total as a literal, so change them together with this.
constexpr int kItems = 333;

// The ids tie the text together: the button's targetGraphic names "icon", which comes only later
// among the children, and the scene's overrides address "label" and "count". Renaming one means
// changing its users too.
const char* kItemPrefab = R"({"root": {
    "id": "item", "name": "Item", "layer": "UI",
    "rectTransform": {"sizeDelta": {"x": 180.0, "y": 220.0}},
    "components": [
        {"Image": {"sprite": {"asset": "sprites/panel", "size": 96}, "type": "Sliced"}},
        {"Button": {"targetGraphic": {"ref": "icon"}, "transition": "Scale"}}],
    "children": [
        {"name": "Shadow", "layer": "UI", "rectTransform": {"sizeDelta": {"x": 190.0, "y": 230.0}},
         "components": [{"Image": {"color": {"r": 0.0, "g": 0.0, "b": 0.0, "a": 0.2}, "raycastTarget": false}}]},
        {"name": "Icon", "layer": "UI", "rectTransform": {"sizeDelta": {"x": 96.0, "y": 96.0}},
         "components": [{"id": "icon", "Image": {"sprite": {"asset": "sprites/star", "size": 64}, "preserveAspect": true}}]},
        {"id": "label", "name": "Label", "layer": "UI", "rectTransform": {"anchoredPosition": {"x": 0.0, "y": -80.0}},
         "components": [{"Text": {"text": "Item", "font": {"asset": "fonts/display"}, "fontSize": 28, "alignment": "MiddleCenter"}}]},
        {"name": "Badge", "layer": "UI", "rectTransform": {"anchoredPosition": {"x": 70.0, "y": 90.0}},
         "components": [{"Image": {"sprite": {"asset": "sprites/coin", "size": 48}}}],
         "children": [{"id": "count", "name": "Count", "layer": "UI",
                       "components": [{"Text": {"text": "0", "fontSize": 20}}]}]}]}})";

// Joins raw string pieces into one JSON document, so the brackets opened in one piece are closed
// in another.
std::string SceneText() {
    std::string text = R"({"objects": [
        {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "components": [{"Camera": {"orthographic": true}}]},
        {"name": "Canvas", "layer": "UI", "rectTransform": {},
         "components": [{"Canvas": {"renderMode": "ScreenSpaceCamera", "worldCamera": {"ref": "camera"}}},
                        {"CanvasScaler": {"uiScaleMode": "ScaleWithScreenSize"}}],
         "children": [)";
    for (int i = 0; i < kItems; ++i) {
        if (i > 0) text += ",";
        std::string n = std::to_string(i);
        // Places the items in rows of five, 200 apart across and 240 down, which leaves gaps of 20
        // around the 180 by 220 items. Item 7 gets x = 7 % 5 * 200 = 400 and y = -(7 / 5) * 240 =
        // -240. The ".0" is added as text because std::to_string of an int writes no fraction.
        text += R"({"prefab": "Bench/Item", "id": "item)" + n + R"(", "name": "Item)" + n +
                R"(", "rectTransform": {"anchoredPosition": {"x": )" + std::to_string(i % 5 * 200) +
                R"(.0, "y": )" + std::to_string(-(i / 5) * 240) +
                R"(.0}}, "overrides": {"label": {"Text": {"text": "Item )" + n +
                R"("}}, "count": {"Text": {"text": ")" + n + R"("}}}})";
    }
    // Closes, in order, the canvas's children, the canvas, the object list and the document.
    return text + "]}]}";
}

// Answers for one scene key and one prefab key and passes other requests on to the file resolver.
// LoadText and Exists must recognise the same keys.
class MemoryResolver : public FileAssetResolver {
public:
    // Built once with the resolver, so generating the text stays outside the timed loops.
    std::string scene = SceneText();

    std::optional<AssetText> LoadText(AssetType type, std::string_view key, std::string& error) override {
        if (type == AssetType::Scene && key == "Bench") return AssetText{scene, "Bench.json"};
        if (type == AssetType::Prefab && key == "Bench/Item") return AssetText{kItemPrefab, "Item.json"};
        return FileAssetResolver::LoadText(type, key, error);
    }
    bool Exists(AssetType type, std::string_view key, std::string& error) override {
        if ((type == AssetType::Scene && key == "Bench") ||
            (type == AssetType::Prefab && key == "Bench/Item"))
            return true;
        return FileAssetResolver::Exists(type, key, error);
    }
};

void Setup() {
    Debug::SetEchoToStderr(false);
    Engine::Reset();
    SceneAssets::SetResolver(std::make_shared<MemoryResolver>());
    SceneFiles::Install();
}

// Through the scene manager: parse, build, wake every component (Awake, OnEnable) and the first Start.
void BM_SceneLoad2000(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        SceneManager::LoadScene("Bench", LoadSceneMode::Additive);
        Engine::Step();
        state.PauseTiming();
        Scene scene = SceneManager::GetSceneByName("Bench");
        // The two roots are the camera and the canvas. The total also shows that the previous
        // unload finished, since objects left over from it would raise the count above 2000.
        if (scene.rootCount() != 2 || Engine::objectCount() != 2000)
            state.SkipWithError("scene did not load");
        SceneManager::UnloadSceneAsync(scene);
        // Gives the asynchronous unload a frame to finish, still off the clock, before the next
        // pass loads a scene of the same name.
        Engine::Step();
        state.ResumeTiming();
    }
    state.counters["objects"] = 2000;
}
BENCHMARK(BM_SceneLoad2000)->Unit(benchmark::kMillisecond);

// The file alone: parse and build the objects with the lifecycle held back.
void BM_SceneBuild2000(benchmark::State& state) {
    Setup();
    std::vector<SceneError> errors;
    for (auto _ : state) {
        {
            // The inner block ends the hold before the timer pauses, so its release is timed and
            // the objects are destroyed with no hold in force.
            LifecycleHold hold;
            if (!SceneFiles::Build("Bench", errors)) state.SkipWithError("scene did not build");
        }
        state.PauseTiming();
        // Destroys at once, as this loop has no engine step that could carry out a deferred
        // destruction.
        for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
            Object::DestroyImmediate(root);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneBuild2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
