// libFuzzer target: arbitrary text loaded as a scene or prefab file. Nothing may crash or throw, every
// problem must come back as an error, and whatever was built must go away again (a failed file leaves
// no objects; a good one is destroyed after the check). The text is also the prefab "self" (so files can
// contain themselves) and "other" is a small prefab with references and overrides to aim at.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Debug.h"
#include "platform/scene/FileAssetResolver.h"
#include "platform/scene/LifecycleHold.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/scene/SceneAssets.h"
#include "platform/scene/SceneLoader.h"
#include "platform/serial/JsonUtility.h"

namespace {

using namespace th;

constexpr const char* kOther = R"({"root": {"id": "root", "name": "Other", "rectTransform": {},
    "components": [{"id": "image", "Image": {"color": {"r": 1.0, "g": 0.5, "b": 0.0, "a": 1.0}}},
                   {"Button": {"targetGraphic": {"ref": "image"}}}],
    "children": [{"id": "child", "name": "Child", "components": [{"BoxCollider": {"size": {"x": 2.0}}}]},
                 {"prefab": "self", "id": "inner"}]}})";

class FuzzResolver : public FileAssetResolver {
public:
    std::string self;

    std::optional<AssetText> LoadText(AssetType type, std::string_view key, std::string& error) override {
        if (type == AssetType::Prefab && key == "self") return AssetText{self, "self.json"};
        if (type == AssetType::Prefab && key == "other") return AssetText{kOther, "other.json"};
        return FileAssetResolver::LoadText(type, key, error);
    }
};

FuzzResolver& Resolver() {
    static std::shared_ptr<FuzzResolver> resolver = [] {
        Debug::SetEchoToStderr(false);
        Engine::Reset();
        auto made = std::make_shared<FuzzResolver>();
        SceneAssets::SetResolver(made);
        return made;
    }();
    return *resolver;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    FuzzResolver& resolver = Resolver();
    resolver.self = text;
    PrefabLibrary::ClearCache();
    auto parsed = JsonUtility::Parse(text);
    if (!parsed) return 0;
    std::size_t before = Engine::objectCount();
    {
        LifecycleHold hold;
        SceneLoader loader;
        if (parsed->is_object() && parsed->contains("objects")) {
            loader.BuildScene(*parsed, "fuzz.json");
        } else {
            loader.BuildPrefabDocument(*parsed, "fuzz.json", "self", nullptr);
        }
        for (const SceneError& error : loader.errors()) {
            if (error.message.empty()) std::abort();  // every error says what is wrong
        }
        loader.DestroyBuilt();
    }
    if (Engine::objectCount() != before) std::abort();
    // The runtime path: a failed instance must build nothing either.
    std::vector<SceneError> errors;
    if (GameObject* instance = PrefabLibrary::Instantiate("self", nullptr, errors)) {
        Object::DestroyImmediate(instance);
    }
    if (Engine::objectCount() != before) std::abort();
    return 0;
}
