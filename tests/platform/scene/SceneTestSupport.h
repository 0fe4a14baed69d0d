#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ptr.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/scene/AssetKey.h"
#include "platform/scene/EnumNames.h"
#include "platform/scene/FileAssetResolver.h"
#include "platform/scene/PrefabRef.h"
#include "platform/scene/SceneAssets.h"
#include "platform/scene/SceneFiles.h"
#include "platform/serial/Reflect.h"
#include "platform/tween/AnimationCurve.h"
#include "support/EngineFixture.h"

namespace th::test {

enum class Mood { Calm = 0, Busy = 1, Sleepy = 5 };

}  // namespace th::test

TH_ENUM(th::test::Mood, Calm, Busy, Sleepy);

namespace th::test {

struct Slot {
    std::string Name;
    int Count = 0;
    TH_FIELDS(Name, Count)
};

// A game-style component: plain public fields under the game's own names, registered by listing them.
class Furniture : public Behaviour {
public:
    int Funiture = 0;
    int _curStatus = -1;
    std::string Label;
    Ptr<GameObject> Board;
    Ptr<BoxCollider> BoardCollider;
    Ptr<Furniture> Partner;
    Ptr<Light> Glow;
    std::vector<Ptr<Transform>> Marks;
    Vector3 Offset;
    Quaternion Turn{0.5f, 0.5f, 0.5f, 0.5f};
    Color Tint = Color::white();
    std::vector<int> Levels;
    Slot Main;
    std::vector<Slot> Slots;
    Mood mood = Mood::Calm;
    AnimationCurve Curve;
    std::shared_ptr<Material> Surface;
    std::shared_ptr<Sprite> Icon;
    PrefabRef Spawn;
    AudioClipKey Sound;
};

// Private state declared with the class's own TH_FIELDS line.
class Counter : public Behaviour {
public:
    int count() const { return _count; }

private:
    int _count = 0;
    TH_FIELDS(_count)
};

// Records its lifecycle messages in one shared log, with what it sees of its reference at Awake.
class LifecycleProbe : public Behaviour {
public:
    std::string Label;
    Ptr<LifecycleProbe> Peer;

    static std::vector<std::string>& log();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
};

// The fixture folder's files, plus texts given by key (scenes as "scene:<key>", prefabs as
// "prefab:<key>") for the cases that only need a line of JSON.
class MemoryResolver : public FileAssetResolver {
public:
    explicit MemoryResolver(std::string root) : FileAssetResolver(std::move(root)) {}

    std::map<std::string, std::string> texts;

    std::optional<AssetText> LoadText(AssetType type, std::string_view key, std::string& error) override;
    bool Exists(AssetType type, std::string_view key, std::string& error) override;

private:
    const std::string* Find(AssetType type, std::string_view key) const;
};

// Engine tests over the fixture folder, with scene files installed in the scene manager.
class SceneFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads a scene through the scene manager (one frame): success when it became the active scene,
    // else the log lines of the failure.
    static ::testing::AssertionResult LoadScene(const std::string& key);
    // The names of the objects below `go` as "Name(Child(...), ...)".
    static std::string Shape(const GameObject* go);

    std::shared_ptr<MemoryResolver> resolver_;
};

}  // namespace th::test
