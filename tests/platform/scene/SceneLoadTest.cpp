/*
 * Loads scenes from files and checks the finished objects: tree shape, prefab values with their
 * overrides, references, field types and the order of lifecycle calls. SceneLoadTest loads the
 * Room fixture before a test body runs and looks objects up by path through Get, Find and
 * Component, so its tests depend on the exact contents of the Room, table, lamp and Badge files.
 * SceneLifecycleTest starts without that scene and loads what a test asks for, either from JSON
 * text in resolver_ or by build list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SceneTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelLibrary.h"
#include "platform/render/Outline.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/MathAsserts.h"

namespace th::test {
namespace {

class SceneLoadTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // A failed assertion here makes gtest skip the test body, so the tests may take Room as
        // loaded.
        ASSERT_TRUE(LoadScene("Scene/Room"));
    }

    // Records a failure naming the path but goes on: the result may be null, and a caller that
    // follows it directly relies on the object being in the fixture.
    static GameObject* Get(const char* path) {
        GameObject* go = Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    // Also finds inactive objects (GameObject::Find only sees active ones).
    static GameObject* Find(std::string_view path) {
        // The first part is matched against the root objects and the rest handed to
        // Transform::Find. For "Room/Table2/Vase" the slash is at 4, the root is Room and the rest
        // "Table2/Vase". Without a slash, substr(0, npos) is the whole path and the root itself is
        // the result.
        auto slash = path.find('/');
        for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) {
            if (root->name() != path.substr(0, slash)) continue;
            if (slash == std::string_view::npos) return root;
            // When the rest is not found the loop goes on, so another root with the same name
            // still gets its turn.
            if (Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
        }
        return nullptr;
    }
    template <class T>
    static T* Component(const char* path) {
        GameObject* go = Get(path);
        T* component = go ? go->GetComponent<T>() : nullptr;
        EXPECT_NE(component, nullptr) << path;
        return component;
    }
};

TEST_F(SceneLoadTest, NestedPrefabsBuildTheExpectedTree) {
    std::vector<std::string> shapes;
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
        shapes.push_back(Shape(root));
    // Renamed instances show up as Table1, Table2 and ReadingLamp. Sock and Vase belong to Table2
    // alone, as the table prefab has neither.
    EXPECT_EQ(shapes,
              (std::vector<std::string>{
                  "Main Camera",
                  "Room(Table1(Lamp(Bulb), Drawer), Table2(ReadingLamp(Bulb), Drawer(Sock), Vase), Piece)",
                  "Canvas(Badge(Label))",
              }));
    EXPECT_EQ(Get("Room")->layer(), LayerMask::NameToLayer("Room"));
    EXPECT_EQ(Get("Room/Table1")->layer(), LayerMask::NameToLayer("Funiture"));
    EXPECT_EQ(Get("Canvas/Badge")->layer(), 5);
    EXPECT_FALSE(Get("Room/Table1/Drawer")->activeSelf());
    // The table prefab's drawer is inactive, so the second table's must have been switched on for
    // that instance.
    EXPECT_TRUE(Get("Room/Table2/Drawer")->activeSelf());
    EXPECT_EQ(Get("Room/Table1/Drawer")->tag(), "Drawer");
    EXPECT_EQ(Get("Main Camera")->tag(), "MainCamera");
}

TEST_F(SceneLoadTest, PrefabValuesAndOverridesLandOnTheRightObjects) {
    ExpectNear(Get("Room/Table1")->transform()->localPosition(), Vector3(-1, 0, 0));
    EXPECT_NEAR(Get("Room/Table2")->transform()->localEulerAngles().y, 90.0f, 1e-3f);
    // The instance's transform replaces the lamp prefab's own position; the bulb keeps its prefab pose.
    ExpectNear(Get("Room/Table2/ReadingLamp")->transform()->localPosition(), Vector3(0.3f, 0.8f, 0));
    ExpectNear(Get("Room/Table2/ReadingLamp/Bulb")->transform()->localScale(), Vector3(0.5f, 0.5f, 0.5f));

    // A partial vector override keeps the components it leaves out.
    ExpectNear(Component<BoxCollider>("Room/Table1")->size, Vector3(1.2f, 0.8f, 0.8f));
    // The override changes x from 1.2 to 2.0, while y and z stay at the prefab's 0.8.
    ExpectNear(Component<BoxCollider>("Room/Table2")->size, Vector3(2.0f, 0.8f, 0.8f));
    EXPECT_TRUE(Component<BoxCollider>("Room/Table2/Vase")->isTrigger);
    // Components added by the instance, and an override of the second collider by index.
    auto colliders = Get("Room/Table1")->GetComponents<BoxCollider>();
    // Fatal, because the lines below index the second collider.
    ASSERT_EQ(colliders.size(), 2u);
    EXPECT_FALSE(colliders[0]->isTrigger);
    EXPECT_TRUE(colliders[1]->isTrigger);
    ExpectNear(colliders[1]->center, Vector3(0, 2, 0));
    ExpectNear(colliders[0]->center, Vector3(0, 0.4f, 0));
    EXPECT_FLOAT_EQ(Component<Outline>("Room/Table1")->outlineWidth(), 3.5f);
    EXPECT_EQ(Component<Outline>("Room/Table1")->outlineMode(), Outline::Mode::OutlineVisible);
    // The outline was added to one instance and must not reach the other.
    EXPECT_EQ(Get("Room/Table2")->GetComponent<Outline>(), nullptr);

    EXPECT_FLOAT_EQ(Component<Light>("Room/Table1/Lamp")->intensity, 1.5f);
    EXPECT_FLOAT_EQ(Component<Light>("Room/Table2/ReadingLamp")->intensity, 3.0f);
    // Overrides stack outward: the table prefab's on the lamp prefab, then the room's on the table.
    auto* bulb1 = Component<Furniture>("Room/Table1/Lamp/Bulb");
    // Trace for this bulb: the lamp prefab says "bulb", the table prefab changes that to "table
    // bulb" and sets Funiture to 2, and the room then sets Funiture to 7. The label stays, since
    // an outer override replaces just the fields it names.
    auto* bulb2 = Component<Furniture>("Room/Table2/ReadingLamp/Bulb");
    EXPECT_EQ(bulb1->Label, "table bulb");
    EXPECT_EQ(bulb1->Funiture, 2);
    EXPECT_EQ(bulb2->Label, "table bulb");
    EXPECT_EQ(bulb2->Funiture, 7);
    EXPECT_EQ(Component<Furniture>("Room/Table1/Drawer")->mood, Mood::Sleepy);

    // The model key gives the table its mesh and the model's materials.
    auto model = ModelLibrary::Get("table");
    ASSERT_NE(model, nullptr);
    // The same mesh object is expected, shared with the library and not copied.
    EXPECT_EQ(Component<MeshFilter>("Room/Table2")->sharedMesh, model->mesh);
    EXPECT_EQ(Component<MeshRenderer>("Room/Table2")->sharedMaterials().size(), model->materialNames.size());
    // Table1's outline adds its mask and fill materials while enabled.
    EXPECT_EQ(Component<MeshRenderer>("Room/Table1")->sharedMaterials().size(),
              model->materialNames.size() + 2);
}

TEST_F(SceneLoadTest, ReferencesResolveWithinAndAcrossPrefabInstances) {
    GameObject* lamp1 = Get("Room/Table1/Lamp");
    GameObject* lamp2 = Get("Room/Table2/ReadingLamp");
    auto* bulb1 = Component<Furniture>("Room/Table1/Lamp/Bulb");
    auto* bulb2 = Component<Furniture>("Room/Table2/ReadingLamp/Bulb");
    // Inside each instance, the prefab's ids are that instance's objects.
    EXPECT_EQ(bulb1->Board.get(), lamp1);
    EXPECT_EQ(bulb2->Board.get(), lamp2);
    EXPECT_EQ(bulb1->Glow.get(), lamp1->GetComponent<Light>());
    EXPECT_EQ(bulb2->Glow.get(), lamp2->GetComponent<Light>());
    // Into a nested instance (table prefab -> its lamp's bulb), and re-pointed by the room's override.
    EXPECT_EQ(Component<Furniture>("Room/Table1/Drawer")->Partner.get(), bulb1);
    auto* piece = Component<Furniture>("Room/Piece");
    EXPECT_EQ(Component<Furniture>("Room/Table2/Drawer")->Partner.get(), piece);
    EXPECT_EQ(Component<Furniture>("Room/Table2/Drawer")->Board.get(), Get("Room/Table2"));

    // From the scene into the instances by id path.
    EXPECT_EQ(piece->Board.get(), lamp2);
    EXPECT_EQ(piece->BoardCollider.get(), Get("Room/Table1")->GetComponent<BoxCollider>());
    EXPECT_EQ(piece->Partner.get(), Component<Furniture>("Room/Table1/Drawer"));
    EXPECT_EQ(piece->Glow.get(), lamp2->GetComponent<Light>());
    ASSERT_EQ(piece->Marks.size(), 3u);
    EXPECT_EQ(piece->Marks[0].get(), Get("Room/Table1")->transform());
    EXPECT_EQ(piece->Marks[1].get(), Get("Room/Table2/Vase")->transform());
    // An empty entry keeps its place in the list instead of being dropped, so the indexes of other
    // entries would not shift.
    EXPECT_EQ(piece->Marks[2].get(), nullptr);

    EXPECT_EQ(Component<Canvas>("Canvas")->worldCamera.get(), Component<Camera>("Main Camera"));
    EXPECT_EQ(Component<Button>("Canvas/Badge")->targetGraphic.get(), Component<Image>("Canvas/Badge"));
}

TEST_F(SceneLoadTest, EveryKindOfFieldReadsItsValue) {
    auto* piece = Component<Furniture>("Room/Piece");
    EXPECT_EQ(piece->Funiture, 4);
    EXPECT_EQ(piece->_curStatus, 1);
    EXPECT_EQ(piece->Label, "piece");
    ExpectNear(piece->Offset, Vector3(1, 2, 3));
    EXPECT_TRUE(piece->Turn == Quaternion::identity());
    EXPECT_FLOAT_EQ(piece->Tint.g, 0.25f);
    EXPECT_EQ(piece->Levels, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(piece->Main.Name, "top");
    EXPECT_EQ(piece->Main.Count, 2);
    ASSERT_EQ(piece->Slots.size(), 2u);
    EXPECT_EQ(piece->Slots[1].Name, "b");
    EXPECT_EQ(piece->Slots[1].Count, 0);
    EXPECT_EQ(piece->mood, Mood::Busy);
    ASSERT_EQ(piece->Curve.length(), 2);
    EXPECT_FLOAT_EQ(piece->Curve.keys()[1].value, 2.0f);
    // Must be true infinity; a merely large tangent would not compare equal.
    EXPECT_EQ(piece->Curve.keys()[1].inTangent, std::numeric_limits<float>::infinity());
    ASSERT_NE(piece->Surface, nullptr);
    EXPECT_EQ(piece->Surface->name(), "wood");
    // Loading stores the key and builds nothing for it; an object appears when the field's
    // Instantiate is called.
    EXPECT_EQ(piece->Spawn.key, "prefabs/lamp");
    EXPECT_EQ(Component<Counter>("Room/Piece")->count(), 5);

    auto* camera = Component<Camera>("Main Camera");
    EXPECT_EQ(camera->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);
    // Layers 0, 8 and 9: 1 + 256 + 512 = 769.
    EXPECT_EQ(camera->cullingMask, (1u << 0) | (1u << 8) | (1u << 9));
    EXPECT_NEAR(Get("Main Camera")->transform()->localEulerAngles().x, 35.0f, 1e-3f);

    EXPECT_EQ(Component<Canvas>("Canvas")->renderMode, RenderMode::ScreenSpaceCamera);
    auto* scaler = Component<CanvasScaler>("Canvas");
    EXPECT_EQ(scaler->uiScaleMode, CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_FLOAT_EQ(scaler->referenceResolution.y, 1920.0f);
    // The cast yields null for an object built with a plain Transform, which the assertion catches
    // before the layout values are read.
    auto* badge = dynamic_cast<RectTransform*>(Get("Canvas/Badge")->transform());
    ASSERT_NE(badge, nullptr);
    EXPECT_FLOAT_EQ(badge->anchorMin().y, 1.0f);
    EXPECT_FLOAT_EQ(badge->sizeDelta().x, 96.0f);
    EXPECT_FLOAT_EQ(badge->anchoredPosition().x, 60.0f);
    auto* image = Component<Image>("Canvas/Badge");
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->texture()->width(), 64);
    EXPECT_TRUE(image->preserveAspect);
    EXPECT_EQ(Component<Button>("Canvas/Badge")->transition, Selectable::Transition::Scale);
    auto* label = Component<Text>("Canvas/Badge/Label");
    EXPECT_EQ(label->text, "5");
    EXPECT_EQ(label->font, "display");
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(label->fontSize, 28);
}

// Has no scene loaded up front, unlike SceneLoadTest, so a test decides for itself what is loaded
// first and what the probe log begins with.
class SceneLifecycleTest : public SceneFixture {};

TEST_F(SceneLifecycleTest, EveryLoadedObjectWakesBeforeAnyStartsAndInactiveOnesSleep) {
    // Objects a and c refer to each other, so a wakes with a peer that has not woken yet. The
    // child b comes before the root c, which shows the depth-first order. "off" must be missing
    // from the log altogether, and "idle" has an Awake but no OnEnable or Start.
    resolver_->texts["scene:Probes"] = R"({"objects": [
        {"id": "a", "components": [{"LifecycleProbe": {"Label": "a", "Peer": {"ref": "c"}}}],
         "children": [{"components": [{"LifecycleProbe": {"Label": "b"}}]},
                      {"active": false, "components": [{"LifecycleProbe": {"Label": "off"}}]},
                      {"components": [{"LifecycleProbe": {"Label": "idle", "enabled": false}}]}]},
        {"id": "c", "components": [{"LifecycleProbe": {"Label": "c", "Peer": {"ref": "a"}}}]}]})";
    ASSERT_TRUE(LoadScene("Probes"));
    // Fields and references are in place by Awake; Awake and OnEnable go object by object, parents
    // first, and Start only once every object of the scene is awake. A disabled probe wakes but is not
    // enabled; one on an inactive object sleeps.
    EXPECT_EQ(LifecycleProbe::log(),
              (std::vector<std::string>{"Awake a peer=c", "OnEnable a", "Awake b", "OnEnable b", "Awake idle",
                                        "Awake c peer=a", "OnEnable c", "Start a", "Start b", "Start c"}));
}

TEST_F(SceneLifecycleTest, BuildListAndNamedScenesLoadFromFiles) {
    // Both keys end in Room, and index 0 and the bare name must both lead to the first one, as the
    // path "Scene/Room" shows.
    SceneFiles::SetBuildList({"Scene/Room", "scenes/Room"});
    SceneManager::LoadScene(0);
    // One frame is given for the load to take effect before the active scene is read.
    Frames(1);
    Scene scene = SceneManager::GetActiveScene();
    EXPECT_EQ(scene.name(), "Room");
    EXPECT_EQ(scene.path(), "Scene/Room");
    EXPECT_EQ(scene.buildIndex(), 0);
    EXPECT_EQ(scene.rootCount(), 3);
    // By its name too; a key no file answers fails as before.
    ASSERT_TRUE(LoadScene("Room"));
    EXPECT_EQ(SceneManager::GetActiveScene().path(), "Scene/Room");
    auto op = SceneManager::LoadSceneAsync("Scene/Nowhere");
    // Checked without running a frame: the failure has to be known as soon as the call returns.
    EXPECT_TRUE(op->failed());
}

}  // namespace
}  // namespace th::test
