/*
 * Builds prefabs at run time and checks that an instance is complete, self-contained and equal to
 * what a scene file gives for the same prefab. PrefabLibrary::Instantiate turns a key into an
 * object tree, either from the fixture files or from JSON text put into resolver_ under "prefab:"
 * plus the key. The tests then follow references inside the tree, read the order of lifecycle
 * calls from the log shared by the LifecycleProbe components, and compare Engine::objectCount()
 * around failed builds. A test that reads that log twice has to clear it in between.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/log/LogCapture.h"
#include "platform/render/Light.h"
#include "platform/scene/PrefabLibrary.h"
#include "support/MathAsserts.h"

namespace th::test {
namespace {

class PrefabTest : public SceneFixture {};

// Null when the lamp has no child Bulb or the child has no Furniture; tests that dereference the
// result directly rely on the lamp prefab having both.
Furniture* BulbOf(GameObject* lamp) {
    Transform* bulb = lamp->transform()->Find("Bulb");
    return bulb ? bulb->gameObject()->GetComponent<Furniture>() : nullptr;
}

TEST_F(PrefabTest, TwoInstancesAreIndependentWithTheirOwnReferences) {
    GameObject* first = PrefabLibrary::Instantiate("prefabs/lamp");
    GameObject* second = PrefabLibrary::Instantiate("prefabs/lamp");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    Furniture* bulb1 = BulbOf(first);
    Furniture* bulb2 = BulbOf(second);
    ASSERT_NE(bulb1, nullptr);
    ASSERT_NE(bulb2, nullptr);
    // The prefab's internal references point into each instance.
    EXPECT_EQ(bulb1->Board.get(), first);
    EXPECT_EQ(bulb2->Board.get(), second);
    EXPECT_EQ(bulb1->Glow.get(), first->GetComponent<Light>());
    EXPECT_EQ(bulb2->Glow.get(), second->GetComponent<Light>());
    first->GetComponent<Light>()->intensity = 9.0f;
    bulb1->Label = "changed";
    EXPECT_FLOAT_EQ(second->GetComponent<Light>()->intensity, 1.5f);
    EXPECT_EQ(bulb2->Label, "bulb");

    // Copying an instance with the engine's Instantiate remaps them the same way.
    GameObject* copy = Instantiate(first);
    EXPECT_EQ(BulbOf(copy)->Board.get(), copy);
    EXPECT_EQ(BulbOf(copy)->Glow.get(), copy->GetComponent<Light>());
    // Destroying the original must leave the copy's references intact, as they point into the copy
    // and not back at first.
    Object::DestroyImmediate(first);
    EXPECT_EQ(BulbOf(copy)->Board.get(), copy);
}

TEST_F(PrefabTest, RunTimeInstancesAreTheObjectsTheFileGives) {
    ASSERT_TRUE(LoadScene("Scene/Room"));
    GameObject* room = GameObject::Find("Room");
    GameObject* fromFile = GameObject::Find("Room/Table1");
    GameObject* atRunTime = PrefabLibrary::Instantiate("prefabs/table", room->transform());
    ASSERT_NE(atRunTime, nullptr);
    // Shape writes a tree as name(children), so the two strings differ just in the root: the
    // prefab's own name against the one the scene gave it.
    EXPECT_EQ(Shape(atRunTime), "Table(Lamp(Bulb), Drawer)");
    EXPECT_EQ(Shape(fromFile), "Table1(Lamp(Bulb), Drawer)");
    EXPECT_EQ(atRunTime->layer(), fromFile->layer());
    EXPECT_EQ(BulbOf(atRunTime->transform()->Find("Lamp")->gameObject())->Label, "table bulb");
    EXPECT_EQ(BulbOf(atRunTime->transform()->Find("Lamp")->gameObject())->Funiture, 2);
    ExpectNear(atRunTime->transform()->Find("Lamp")->localPosition(), Vector3(0.3f, 0.8f, 0.0f));
    auto* drawer = atRunTime->transform()->Find("Drawer")->gameObject();
    EXPECT_FALSE(drawer->activeSelf());
    EXPECT_EQ(drawer->GetComponent<Furniture>()->Board.get(), atRunTime);
    // The partner sits inside the nested lamp, so this reference crosses from the table prefab
    // into another prefab's instance.
    EXPECT_EQ(drawer->GetComponent<Furniture>()->Partner.get(),
              BulbOf(atRunTime->transform()->Find("Lamp")->gameObject()));
    EXPECT_EQ(atRunTime->transform()->parent(), room->transform());

    // A prefab reference field spawns the prefab it names.
    auto* piece = GameObject::Find("Room/Piece")->GetComponent<Furniture>();
    GameObject* spawned = piece->Spawn.Instantiate(room->transform());
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->name(), "Lamp");
}

TEST_F(PrefabTest, AnInstanceWakesOnlyOnceItIsCompleteAndActive) {
    // Root and child refer to each other. The root wakes first and must already see its peer, so
    // references have to be filled in before the first Awake.
    resolver_->texts["prefab:probe"] = R"({"root": {"id": "root",
        "components": [{"LifecycleProbe": {"Label": "root", "Peer": {"ref": "child"}}}],
        "children": [{"id": "child", "components": [{"LifecycleProbe": {"Label": "child", "Peer": {"ref": "root"}}}]}]}})";
    GameObject* instance = PrefabLibrary::Instantiate("probe");
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(LifecycleProbe::log(), (std::vector<std::string>{"Awake root peer=child", "OnEnable root",
                                                               "Awake child peer=root", "OnEnable child"}));
    Frames(1);
    EXPECT_EQ(LifecycleProbe::log().back(), "Start child");

    // Under an inactive parent nothing wakes until the parent is activated.
    LifecycleProbe::log().clear();
    GameObject* shelf = GameObject::Create("Shelf");
    shelf->SetActive(false);
    ASSERT_NE(PrefabLibrary::Instantiate("probe", shelf->transform()), nullptr);
    EXPECT_TRUE(LifecycleProbe::log().empty());
    shelf->SetActive(true);
    EXPECT_EQ(LifecycleProbe::log().front(), "Awake root peer=child");
}

TEST_F(PrefabTest, AFailedInstanceBuildsNothing) {
    // The probe on Bad is valid and the error sits deeper, in an override on the nested lamp: a
    // string for an integer field. An instance woken piece by piece would leave objects or log
    // lines behind.
    resolver_->texts["prefab:bad"] = R"({"root": {"name": "Bad",
        "components": [{"LifecycleProbe": {"Label": "bad"}}],
        "children": [{"prefab": "prefabs/lamp", "overrides": {"bulb": {"Furniture": {"Funiture": "many"}}}}]}})";
    std::size_t before = Engine::objectCount();
    std::vector<SceneError> errors;
    EXPECT_EQ(PrefabLibrary::Instantiate("bad", nullptr, errors), nullptr);
    EXPECT_EQ(Engine::objectCount(), before);
    EXPECT_TRUE(LifecycleProbe::log().empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(),
              "bad.json: Bad/Lamp/Bulb: Furniture.Funiture: expected integer, got string");

    // Without an error list to fill, the failure goes to the log instead.
    LogCapture capture;
    EXPECT_EQ(PrefabLibrary::Instantiate("nowhere"), nullptr);
    EXPECT_TRUE(capture.Contains("Prefab 'nowhere' could not be instantiated:"));
    EXPECT_EQ(Engine::objectCount(), before);
}

}  // namespace
}  // namespace th::test
