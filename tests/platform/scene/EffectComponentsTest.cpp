/*
 * Loads effect prefabs made of a particle system, its renderer and an audio source, and checks
 * that the values in the text reach the live components. One star effect, registered anew for each
 * test, serves both the loading test and the one that writes its components and reads them into
 * fresh ones. Another test swaps the resolver to load a sound from the storage assets root, and
 * the last one feeds in bad values and compares the field paths and messages. Prefabs are cached
 * by key, so a test that changes the text or the resolver behind them clears that cache before
 * instantiating.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/LifecycleHold.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/scene/SceneReadScope.h"
#include "platform/storage/Storage.h"

namespace th::test {
namespace {

// The star pickup effect as content writes it: a one-shot burst of star sprites and its sound.
constexpr const char* kStarEffect = R"({"root": {"name": "StarEffect", "components": [
    {"ParticleSystem": {
        "main": {"duration": 1.5, "looping": false, "startLifetime": {"constantMin": 0.4, "constantMax": 0.8},
                 "startSpeed": 3, "startSize": 0.25,
                 "startColor": {"colorMin": {"r": 1, "g": 0.8, "b": 0}, "colorMax": {"r": 1, "g": 1, "b": 0.5}},
                 "gravityModifier": 0.5, "simulationSpace": "World", "scalingMode": "Shape",
                 "playOnAwake": false, "maxParticles": 64, "stopAction": "Destroy"},
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0.1, "count": 12, "cycles": 2, "interval": 0.2}]},
        "shape": {"shapeType": "Sphere", "radius": 0.3, "radiusThickness": 0},
        "sizeOverLifetime": {"enabled": true, "size": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]}},
        "colorOverLifetime": {"enabled": true, "color": {
            "colorKeys": [{"color": {"r": 1, "g": 1, "b": 1}, "time": 0}, {"color": {"r": 1, "g": 0.5, "b": 0}, "time": 1}],
            "alphaKeys": [{"alpha": 1, "time": 0.6}, {"alpha": 0, "time": 1}]}},
        "randomSeed": 7, "useAutoRandomSeed": false}},
    {"ParticleSystemRenderer": {"spriteKey": "star", "sortMode": "YoungestInFront"}},
    {"AudioSource": {"clip": {"asset": "audio/获得星星"}, "volume": 0.6, "loop": true, "playOnAwake": false}}
]}})";

// Compares channel by channel with a tolerance, because gradient colours come from interpolation
// and need not match to the last bit. The checks are non-fatal, so one call can report several
// wrong channels.
void ExpectColor(Color actual, Color expected, float eps) {
    EXPECT_NEAR(actual.r, expected.r, eps);
    EXPECT_NEAR(actual.g, expected.g, eps);
    EXPECT_NEAR(actual.b, expected.b, eps);
    EXPECT_NEAR(actual.a, expected.a, eps);
}

class EffectComponentsTest : public SceneFixture {
protected:
    // Adds the star effect after the base set-up, so tests can instantiate "effects/StarEffect"
    // straight away.
    void SetUp() override {
        SceneFixture::SetUp();
        resolver_->texts["prefab:effects/StarEffect"] = kStarEffect;
    }

    // The errors of a one-object prefab with `components`.
    std::vector<std::string> ErrorsOf(const std::string& components) {
        resolver_->texts["prefab:effects/Case"] =
            R"({"root": {"name": "Case", "components": )" + components + "}}";
        // Successive calls reuse the key "effects/Case" with a different text, so the prefab kept
        // from the call before has to go first.
        PrefabLibrary::ClearCache();
        std::vector<SceneError> errors;
        EXPECT_EQ(PrefabLibrary::Instantiate("effects/Case", nullptr, errors), nullptr);
        // Keeps only the field path and the message. The file and object are left out, since they
        // are the same for all cases.
        std::vector<std::string> lines;
        for (const SceneError& error : errors)
            lines.push_back(error.field + ": " + error.message);
        return lines;
    }
};

TEST_F(EffectComponentsTest, StarEffectPrefabLoadsEveryModuleAndItsSound) {
    GameObject* effect = PrefabLibrary::Instantiate("effects/StarEffect");
    ASSERT_NE(effect, nullptr);
    auto* system = effect->GetComponent<ParticleSystem>();
    ASSERT_NE(system, nullptr);
    // The file's renderer is the one the system draws with, not a second one added at Awake.
    ASSERT_EQ(effect->GetComponents<ParticleSystemRenderer>().size(), 1u);

    const ParticleSystem::MainModule& main = system->main;
    EXPECT_FLOAT_EQ(main.duration, 1.5f);
    EXPECT_FALSE(main.looping);
    EXPECT_FLOAT_EQ(main.startLifetime.constantMin, 0.4f);
    EXPECT_FLOAT_EQ(main.startLifetime.constantMax, 0.8f);
    // The file gives "startSpeed" as the bare number 3, which reads as a constant. "startLifetime"
    // is given as an object with a minimum and a maximum instead.
    EXPECT_FALSE(main.startSpeed.isRange());
    EXPECT_FLOAT_EQ(main.startSpeed.constant(), 3.0f);
    EXPECT_FLOAT_EQ(main.startSize.constant(), 0.25f);
    // The file leaves out "a" in both colours, and the expected alpha of 1 shows what a missing
    // alpha becomes.
    ExpectColor(main.startColor.colorMin, Color(1.0f, 0.8f, 0.0f, 1.0f), 1e-6f);
    ExpectColor(main.startColor.colorMax, Color(1.0f, 1.0f, 0.5f, 1.0f), 1e-6f);
    EXPECT_FLOAT_EQ(main.gravityModifier, 0.5f);
    EXPECT_EQ(main.simulationSpace, ParticleSystemSimulationSpace::World);
    EXPECT_EQ(main.scalingMode, ParticleSystemScalingMode::Shape);
    EXPECT_FALSE(main.playOnAwake);
    EXPECT_EQ(main.maxParticles, 64);
    EXPECT_EQ(main.stopAction, ParticleSystemStopAction::Destroy);
    EXPECT_FLOAT_EQ(main.startDelay, 0.0f) << "a member the file leaves out keeps its default";

    // The file does not mention "enabled" for the emission, so this checks the default. The two
    // lifetime modules below set it themselves.
    EXPECT_TRUE(system->emission.enabled);
    EXPECT_FLOAT_EQ(system->emission.rateOverTime, 0.0f);
    // Asserted rather than expected, because the first burst is taken by index on the next line.
    ASSERT_EQ(system->emission.bursts.size(), 1u);
    const ParticleSystem::Burst& burst = system->emission.bursts[0];
    EXPECT_FLOAT_EQ(burst.time, 0.1f);
    EXPECT_EQ(burst.count, 12);
    EXPECT_EQ(burst.cycles, 2);
    EXPECT_FLOAT_EQ(burst.interval, 0.2f);

    EXPECT_EQ(system->shape.shapeType, ParticleSystemShapeType::Sphere);
    EXPECT_FLOAT_EQ(system->shape.radius, 0.3f);
    EXPECT_FLOAT_EQ(system->shape.radiusThickness, 0.0f);

    EXPECT_TRUE(system->sizeOverLifetime.enabled);
    EXPECT_FLOAT_EQ(system->sizeOverLifetime.size.Evaluate(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(system->sizeOverLifetime.size.Evaluate(1.0f), 0.0f);

    const Gradient& gradient = system->colorOverLifetime.color;
    EXPECT_TRUE(system->colorOverLifetime.enabled);
    ASSERT_EQ(gradient.colorKeys().size(), 2u);
    ASSERT_EQ(gradient.alphaKeys().size(), 2u);
    // At 0.3 the colour is three tenths of the way from (1, 1, 1) to (1, 0.5, 0): green is 1 - 0.3
    // * 0.5 = 0.85 and blue is 1 - 0.3 = 0.7. The first alpha key is at 0.6, and before it the
    // alpha stays at that key's value of 1.
    ExpectColor(gradient.Evaluate(0.3f), Color(1.0f, 0.85f, 0.7f, 1.0f), 1e-5f);
    // At 0.8 green is 1 - 0.8 * 0.5 = 0.6 and blue is 0.2. The alpha is halfway between its keys
    // at 0.6 and 1, which gives 0.5. Colour and alpha keys therefore run on separate time lines.
    ExpectColor(gradient.Evaluate(0.8f), Color(1.0f, 0.6f, 0.2f, 0.5f), 1e-5f);

    EXPECT_EQ(system->randomSeed, 7u);
    EXPECT_FALSE(system->useAutoRandomSeed);
    // Follows from "playOnAwake" being false: instantiating the effect must not start it.
    EXPECT_FALSE(system->isPlaying());

    auto* renderer = effect->GetComponent<ParticleSystemRenderer>();
    EXPECT_EQ(renderer->spriteKey, "star");
    EXPECT_EQ(renderer->sortMode, ParticleSystemSortMode::YoungestInFront);
    // The file names no material, so the renderer keeps the shared default one. The comparison is
    // by pointer.
    EXPECT_EQ(renderer->sharedMaterial(), ParticleSystemRenderer::defaultMaterial());

    auto* source = effect->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip(), nullptr);
    // The clip takes its name from the last part of its key, without the "audio/" folder.
    EXPECT_EQ(source->clip()->name(), "获得星星");
    // 400 samples at 8000 per second make a clip of 0.05 seconds. The test with the other assets
    // root relies on its clip being longer than this.
    EXPECT_EQ(source->clip()->samples(), 400);
    EXPECT_EQ(source->clip()->frequency(), 8000);
    EXPECT_FLOAT_EQ(source->volume, 0.6f);
    EXPECT_FLOAT_EQ(source->pitch, 1.0f);
    EXPECT_TRUE(source->loop);
    EXPECT_FALSE(source->playOnAwake);
    EXPECT_FALSE(source->isPlaying());

    // A second instance shares the decoded sound.
    GameObject* again = PrefabLibrary::Instantiate("effects/StarEffect");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetComponent<AudioSource>()->clip(), source->clip());
}

// Writing the loaded components and reading that into fresh ones gives the same settings back.
TEST_F(EffectComponentsTest, ShippedSoundsAreNamedByTheirFileName) {
    // The game's sounds live where it plays them from, the streaming-assets audio folder.
    auto shipped = std::make_shared<MemoryResolver>(Storage::assetsRoot());
    shipped->texts["prefab:effects/Chime"] =
        R"({"root": {"name": "Chime", "components": [{"AudioSource": {"clip": {"asset": "audio/获得星星"}}}]}})";
    // The resolver is shared by everything that loads assets, so the fixture's own one is put back
    // at the end of the test.
    SceneAssets::SetResolver(shipped);
    // Drops the prefabs loaded through the earlier resolver, so that the next load goes to the new
    // one.
    PrefabLibrary::ClearCache();
    std::vector<SceneError> errors;
    GameObject* chime = PrefabLibrary::Instantiate("effects/Chime", nullptr, errors);
    // A null result may come without a recorded error, so the list is checked before its first
    // entry is used.
    ASSERT_NE(chime, nullptr) << (errors.empty() ? "" : errors.front().message);
    auto* source = chime->GetComponent<AudioSource>();
    ASSERT_NE(source->clip(), nullptr);
    // The fixture's clip under the same key lasts only 0.05 seconds, so a length above 0.1 shows
    // that the sound came from the other root.
    EXPECT_GT(source->clip()->length(), 0.1f);
    SceneAssets::SetResolver(resolver_);
}

TEST_F(EffectComponentsTest, EffectComponentsWriteWhatTheyReadBack) {
    GameObject* effect = PrefabLibrary::Instantiate("effects/StarEffect");
    ASSERT_NE(effect, nullptr);
    // Taken after the effect is instantiated, so it covers the fresh components on the copy and
    // not the loading of the original.
    LifecycleHold hold;
    // The three fresh components go onto this one object in the order of the loop, so the particle
    // system is there before its renderer.
    GameObject* copy = GameObject::Create("Copy");
    for (const char* name : {"ParticleSystem", "ParticleSystemRenderer", "AudioSource"}) {
        SCOPED_TRACE(name);
        const ComponentType* type = ComponentRegistry::Find(name);
        ASSERT_NE(type, nullptr);
        Component* original = nullptr;
        // Asks the registry for the type of each component and compares the entries, which selects
        // by the exact registered type.
        for (Component* component : effect->GetComponents<Component>())
            if (ComponentRegistry::TypeOf(component) == type) original = component;
        ASSERT_NE(original, nullptr);
        Json written;
        JsonContext context;
        type->WriteFields(original, written, context);
        // The renderer's own default material has no key to write; a fresh renderer starts with it.
        if (written.contains("sharedMaterials") && written["sharedMaterials"][0]["asset"].is_null())
            written.erase("sharedMaterials");

        // A new component with default values, so whatever matches afterwards has come from the
        // written fields or was a default to begin with.
        Component* fresh = type->AddTo(copy);
        std::vector<std::string> problems;
        SceneReadScope read(nullptr);
        type->ReadFields(fresh, written, [&](SceneErrorKind, std::string field, std::string message) {
            problems.push_back(field + ": " + message);
        });
        ASSERT_TRUE(problems.empty()) << problems.front();
        Json again;
        type->WriteFields(fresh, again, context);
        // Only the keys that were handed to ReadFields are compared, so a default material that
        // was taken out above does not count as a difference.
        for (const auto& [key, value] : written.items())
            EXPECT_EQ(again[key], value) << key;
    }
    // The written forms are the short ones files use.
    Json system;
    JsonContext context;
    ComponentRegistry::Find("ParticleSystem")
        ->WriteFields(effect->GetComponent<ParticleSystem>(), system, context);
    // A constant goes out as the bare number and not as an object with a minimum and a maximum.
    EXPECT_EQ(system["main"]["startSpeed"], Json(3.0));
    // The float nearest to 0.8 is about 0.800000012 when widened to double and would not equal
    // this value. The writer therefore has to give the short decimal form.
    EXPECT_EQ(system["main"]["startLifetime"]["constantMax"], Json(0.8));
    EXPECT_TRUE(system["main"]["startColor"].contains("colorMin"));
    EXPECT_EQ(system["emission"]["bursts"][0]["count"], Json(12));
    Json sound;
    ComponentRegistry::Find("AudioSource")->WriteFields(effect->GetComponent<AudioSource>(), sound, context);
    // The clip goes out as the key it was loaded by, which is what lets a reader find the same
    // sound again.
    EXPECT_EQ(sound["clip"], Json({{"asset", "audio/获得星星"}}));

    auto* copied = copy->GetComponent<ParticleSystem>();
    ASSERT_NE(copied, nullptr);
    // These checks look at the live component and not at the JSON, so they would catch a value
    // that is written back correctly but stored in the wrong place.
    EXPECT_FLOAT_EQ(copied->main.startLifetime.constantMin, 0.4f);
    ExpectColor(copied->colorOverLifetime.color.Evaluate(0.8f), Color(1.0f, 0.6f, 0.2f, 0.5f), 1e-5f);
    // Equal pointers: reading the key a second time gives the clip that is already loaded.
    EXPECT_EQ(copy->GetComponent<AudioSource>()->clip(), effect->GetComponent<AudioSource>()->clip());
}

TEST_F(EffectComponentsTest, BadEffectValuesNameTheirField) {
    struct Case {
        std::string components;
        std::string error;
    };
    // The paths join nested objects with dots and list items with an index, as in
    // "alphaKeys[0].alpha". An unknown key is reported at the level where it stands, so the stray
    // "g" beside "colorMin" is named under "startColor".
    const std::vector<Case> cases = {
        {R"([{"ParticleSystem": {"main": {"startSpeed": "fast"}}}])",
         "ParticleSystem.main.startSpeed: expected number or object, got string"},
        {R"([{"ParticleSystem": {"main": {"startSize": {"constantMid": 1}}}}])",
         "ParticleSystem.main.startSize.constantMid: unknown field"},
        {R"([{"ParticleSystem": {"main": {"startColor": {"colorMin": {"r": 1}, "g": 0}}}}])",
         "ParticleSystem.main.startColor.g: unknown field"},
        {R"([{"ParticleSystem": {"shape": {"shapeType": "Donut"}}}])",
         "ParticleSystem.shape.shapeType: unknown ParticleSystemShapeType member 'Donut' (Sphere, "
         "Hemisphere, "
         "Cone, Box, Circle)"},
        {R"([{"ParticleSystem": {"colorOverLifetime": {"color": {"alphaKeys": [{"alpha": "half"}]}}}}])",
         "ParticleSystem.colorOverLifetime.color.alphaKeys[0].alpha: expected number, got string"},
        {R"([{"AudioSource": {"clip": {"asset": "audio/没有"}}}])",
         "AudioSource.clip: no audio clip 'audio/没有'"},
        {R"([{"AudioSource": {"clip": {"asset": "sounds/click"}}}])",
         "AudioSource.clip: audio clip keys start with 'audio/': 'sounds/click'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        std::vector<std::string> errors = ErrorsOf(c.components);
        // One bad value has to give exactly one error, so a failed field must not set off further
        // messages from the objects around it.
        ASSERT_EQ(errors.size(), 1u);
        // The whole line has to match, so rewording a message or adding a shape to the listed
        // names means changing the case above.
        EXPECT_EQ(errors[0], c.error);
    }
}

}  // namespace
}  // namespace th::test
