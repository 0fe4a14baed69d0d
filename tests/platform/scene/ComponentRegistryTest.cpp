/*
 * Checks the registry that maps component types to names, base types and serialized members, and
 * the JSON conversions those members rely on. One test walks every registered concrete type,
 * writes a fresh component, reads the result back and writes it again, so a newly registered type
 * is covered without a test of its own. The others pin exact member lists, and the written forms
 * and error texts of enums, curves and object references. Much of this text is the file format
 * itself, so a changed expectation here means that existing scene and prefab files read
 * differently.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/CurveTraits.h"
#include "platform/scene/EngineTypes.h"
#include "platform/scene/LifecycleHold.h"
#include "platform/scene/SceneReadScope.h"
#include "platform/serial/JsonUtility.h"

namespace th::test {
namespace {

class ComponentRegistryTest : public SceneFixture {
protected:
    // Returns the member names in registration order. An unknown type is reported by a non-fatal
    // check and gives an empty list, since gtest's fatal assertions cannot be used in a function
    // that returns a value.
    static std::vector<std::string> MemberNames(const char* type) {
        std::vector<std::string> names;
        const ComponentType* registered = ComponentRegistry::Find(type);
        EXPECT_NE(registered, nullptr) << type;
        if (!registered) return names;
        for (const ComponentMember* member : registered->members())
            names.push_back(member->name);
        return names;
    }
};

// The lists are compared in order as well as in content, so adding, renaming or moving a
// registered member fails here. "enabled" leads the Button and BoxCollider lists because the
// members of the base come before the type's own.
TEST_F(ComponentRegistryTest, EngineComponentsHaveTheirFieldsBaseMembersFirst) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(MemberNames("Transform"), (Names{"position", "rotation", "scale"}));
    EXPECT_EQ(MemberNames("RectTransform"), (Names{"position", "rotation", "scale", "anchorMin", "anchorMax",
                                                   "pivot", "sizeDelta", "anchoredPosition"}));
    EXPECT_EQ(MemberNames("BoxCollider"), (Names{"enabled", "isTrigger", "center", "size"}));
    EXPECT_EQ(MemberNames("MeshRenderer"),
              (Names{"enabled", "sortingOrder", "contactShadow", "sharedMaterials"}));
    EXPECT_EQ(MemberNames("Button"), (Names{"enabled", "interactable", "transition", "colors", "scales",
                                            "targetGraphic", "onClick"}));
    EXPECT_EQ(MemberNames("Counter"), (Names{"enabled", "_count"}));
    for (const char* base : {"Behaviour", "Collider", "Renderer", "Graphic", "LayoutGroup"}) {
        ASSERT_NE(ComponentRegistry::Find(base), nullptr) << base;
        EXPECT_TRUE(ComponentRegistry::Find(base)->isAbstract()) << base;
    }
    // Compares addresses, so base() has to return the very entry that Find gives for the name.
    EXPECT_EQ(ComponentRegistry::Find("BoxCollider")->base(), ComponentRegistry::Find("Collider"));
    EXPECT_EQ(ComponentRegistry::NameOf(typeid(BoxCollider)), "BoxCollider");
    EXPECT_EQ(ComponentRegistry::Find("Sofa"), nullptr);
}

// An asset made in code rather than loaded by key is written as {"asset": null, ...}: no file form.
bool HasUnkeyedAsset(const Json& json) {
    if (json.is_object() && json.contains("asset") && json["asset"].is_null()) return true;
    // Goes through the items of arrays and the values of objects, so an asset deep inside a list
    // such as "sharedMaterials" is found too. Plain values end the recursion.
    if (json.is_structured()) {
        for (const Json& item : json)
            if (HasUnkeyedAsset(item)) return true;
    }
    return false;
}

// Every registration reads back what it writes: getters, setters and field types agree.
TEST_F(ComponentRegistryTest, EveryConcreteTypeReadsBackItsOwnValues) {
    LifecycleHold hold;
    int checked = 0;
    std::vector<std::string> unkeyed;
    for (const ComponentType* type : ComponentRegistry::All()) {
        if (type->isAbstract()) continue;
        SCOPED_TRACE(type->name());
        GameObject* go = GameObject::Create(type->name());
        Component* component = type->isTransform() ? nullptr : type->AddTo(go);
        // A new object already has its plain Transform, so that one is used. Any other transform
        // type is added to the object.
        if (type->isTransform()) {
            component = type->type() == typeid(Transform) ? go->transform() : type->AddTo(go);
        }
        ASSERT_NE(component, nullptr);
        // Looks the type up from the live instance, which has to lead back to the same
        // registration and not to that of a base.
        EXPECT_EQ(ComponentRegistry::TypeOf(component), type);
        Json written;
        JsonContext context;
        type->WriteFields(component, written, context);
        // Each member has to produce a key of its own. Two members with one name would share a key
        // and make the written object smaller than the member list.
        EXPECT_EQ(written.size(), type->members().size());
        // Erasing gives back the iterator to the next entry, so the loop moves on by itself only
        // when nothing was removed.
        for (auto it = written.begin(); it != written.end();) {
            if (HasUnkeyedAsset(it.value())) {
                unkeyed.push_back(type->name() + "." + it.key());
                it = written.erase(it);
            } else {
                ++it;
            }
        }
        std::vector<std::string> problems;
        SceneReadScope read(nullptr);
        type->ReadFields(component, written, [&](SceneErrorKind, std::string field, std::string message) {
            problems.push_back(field + ": " + message);
        });
        // The message is evaluated only when the check fails, so front() is not reached while the
        // list is empty.
        EXPECT_TRUE(problems.empty()) << problems.front();
        Json again;
        type->WriteFields(component, again, context);
        // Goes over the keys that are left in the first result, so the assets removed above are
        // not compared.
        for (const auto& [key, value] : written.items())
            EXPECT_EQ(again[key], value) << key;
        ++checked;
    }
    // Guards against a registry that is empty or nearly so, with which the loop above would pass
    // after checking little or nothing.
    EXPECT_GT(checked, 20);
    // Sprite and particle renderers start with the engine's own materials.
    EXPECT_EQ(unkeyed, (std::vector<std::string>{"ParticleSystemRenderer.sharedMaterials",
                                                 "SpriteRenderer.sharedMaterials"}));
}

TEST_F(ComponentRegistryTest, EnumsReadNamesOrNumbersAndWriteNames) {
    struct Case {
        const char* json;
        CameraClearFlags expected;
    };
    for (const Case& c : {Case{R"("Depth")", CameraClearFlags::Depth},
                          Case{"2", CameraClearFlags::SolidColor}, Case{"4", CameraClearFlags::Nothing}}) {
        // Starts from a member that none of the cases expects, so a read that reports success but
        // leaves the value alone is caught.
        CameraClearFlags value = CameraClearFlags::Skybox;
        EXPECT_TRUE(JsonUtility::FromJsonValue(*JsonUtility::Parse(c.json), value)) << c.json;
        EXPECT_EQ(value, c.expected) << c.json;
    }
    EXPECT_EQ(JsonUtility::Dump(JsonUtility::ToJsonValue(CameraClearFlags::SolidColor)), R"("SolidColor")");
    // 9 matches no member, so it is written as a number and the value is not lost.
    EXPECT_EQ(JsonUtility::Dump(JsonUtility::ToJsonValue(static_cast<CameraClearFlags>(9))), "9");
    EXPECT_EQ(JsonUtility::Dump(JsonUtility::ToJsonValue(Mood::Sleepy)), R"("Sleepy")");
    Mood mood = Mood::Calm;
    // Names are matched with their case, so "sleepy" is refused although "Sleepy" exists. "(root)"
    // takes the place of a field path because the value is read on its own.
    EXPECT_EQ(JsonUtility::FromJsonValue(Json("sleepy"), mood).error,
              "(root): unknown test::Mood member 'sleepy' (Calm, Busy, Sleepy)");
    EXPECT_EQ(JsonUtility::FromJsonValue(Json(true), mood).error,
              "(root): expected test::Mood name or number, got boolean");
}

TEST_F(ComponentRegistryTest, CurvesRoundTripWithHeldKeys) {
    // The infinite outgoing tangent makes the first key hold its value until the next one. JSON
    // has no number for infinity, so it is written as the string "Infinity".
    AnimationCurve curve(
        {Keyframe(0.0f, 1.0f, 0.0f, std::numeric_limits<float>::infinity()), Keyframe(0.5f, 2.0f)});
    Json json = JsonUtility::ToJsonValue(curve);
    EXPECT_EQ(JsonUtility::Dump(json),
              R"({"keys":[{"time":0.0,"value":1.0,"inTangent":0.0,"outTangent":"Infinity"},)"
              R"({"time":0.5,"value":2.0,"inTangent":0.0,"outTangent":0.0}]})");
    AnimationCurve back;
    ASSERT_TRUE(JsonUtility::FromJsonValue(json, back));
    ASSERT_EQ(back.length(), 2);
    EXPECT_EQ(back.keys()[0].outTangent, std::numeric_limits<float>::infinity());
    // 0.25 lies halfway between the keys at 0 and 0.5. The held key still gives 1, where a
    // straight line from 1 to 2 would give 1.5.
    EXPECT_FLOAT_EQ(back.Evaluate(0.25f), 1.0f);
    // Keys come out in time order whatever order the file lists them in.
    ASSERT_TRUE(
        JsonUtility::FromJsonValue(*JsonUtility::Parse(R"({"keys": [{"time": 1}, {"time": 0}]})"), back));
    EXPECT_FLOAT_EQ(back.keys()[0].time, 0.0f);
    EXPECT_EQ(
        JsonUtility::FromJsonValue(*JsonUtility::Parse(R"({"keys": [{"inTangent": "steep"}]})"), back).error,
        R"(keys[0].inTangent: expected number, "Infinity" or "-Infinity", got 'steep')");
}

TEST_F(ComponentRegistryTest, ReferencesOnlyReadInsideAFile) {
    Furniture record;
    JsonContext context;
    // No scene or prefab is being read here, so the id "board" has nothing to be looked up in.
    // Read returns false and leaves the reason in the context.
    EXPECT_FALSE(
        JsonTraits<Ptr<GameObject>>::Read(*JsonUtility::Parse(R"({"ref": "board"})"), record.Board, context));
    EXPECT_EQ(context.error(), "(root): references to 'board' can only be read from scene and prefab files");
    // Written references describe their target by path (ids are the file's own).
    GameObject* room = GameObject::Create("Room");
    GameObject* table = GameObject::Create("Table", room->transform());
    record.BoardCollider = table->AddComponent<BoxCollider>();
    record.Board = table;
    Json out;
    // A component reference is written as the path from the root object down to its owner plus the
    // component's type name.
    JsonTraits<Ptr<BoxCollider>>::Write(out, record.BoardCollider, context);
    EXPECT_EQ(JsonUtility::Dump(out), R"({"object":"Room/Table","component":"BoxCollider"})");
    // Writes into the same Json as before. The "component" key is gone afterwards, so writing
    // replaces the value and does not merge into it.
    JsonTraits<Ptr<GameObject>>::Write(out, record.Board, context);
    EXPECT_EQ(JsonUtility::Dump(out), R"({"object":"Room/Table"})");
}

}  // namespace
}  // namespace th::test
