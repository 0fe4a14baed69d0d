/*
 * Checks how objects, components and transforms are owned, found, copied and destroyed. The small
 * behaviours below carry plain data, an interface, or references, so that the tests can see what
 * survives a destroy or a copy. Tests build a tree, act on it and read it back; a frame is run
 * only where the effect is deferred, as with Destroy, while activation, lookup, copying and
 * parenting are checked at once. Positions that went through a rotation are compared within 1e-5
 * instead of exactly.
 */
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Ptr.h"
#include "support/EngineFixture.h"

using namespace th;

namespace {

class Target : public Behaviour {
public:
    int value = 0;
};

// Something a component can be reached through without knowing its class.
class Clickable {
public:
    virtual ~Clickable() = default;
    virtual int Click() = 0;
};

// Clickable is not derived from Behaviour, so this class shows that a Ptr can hold a component
// through an unrelated interface and still notice its destruction.
class Button : public Behaviour, public Clickable {
public:
    int clicks = 0;
    int Click() override { return ++clicks; }
};

// Holds references inside and outside its own tree.
class Linker : public Behaviour {
public:
    Ptr<Target> inside;
    Ptr<Target> outside;
    Ptr<GameObject> childObject;
    Ptr<Transform> childTransform;
    std::vector<Ptr<Target>> many;
    // Copied along with the other fields, so on a copy it continues from the original's count
    // instead of from zero.
    int awakeCount = 0;

protected:
    void Awake() override { ++awakeCount; }
};

// A transform of its own kind, like the UI rectangles.
class WideTransform : public Transform {
public:
    float width = 1.0f;
};

using ObjectModel = test::EngineFixture;

}  // namespace

TEST_F(ObjectModel, PtrReadsNullOnceTheObjectIsGone) {
    GameObject* go = GameObject::Create("A");
    Ptr<Target> target = go->AddComponent<Target>();
    Ptr<GameObject> object = go;
    Ptr<Clickable> clickable = go->AddComponent<Button>();
    EXPECT_EQ(clickable->Click(), 1);

    // Destroying the object takes its components along: the pointers to both components and to the
    // object turn null in the same frame.
    Object::Destroy(go);
    EXPECT_TRUE(target);  // still here until the end of the frame
    EXPECT_TRUE(go->isDestroying());
    Frames(1);
    EXPECT_FALSE(target);
    EXPECT_TRUE(object == nullptr);
    EXPECT_TRUE(clickable == nullptr);
    EXPECT_EQ(Engine::objectCount(), 0u);
}

TEST_F(ObjectModel, DestroyingAComponentLeavesTheObject) {
    GameObject* go = GameObject::Create("A");
    Ptr<Target> target = go->AddComponent<Target>();
    Object::Destroy(target.get());
    Frames(1);
    EXPECT_FALSE(target);
    // The component is gone from the lookup and from the list, while its object stays usable.
    EXPECT_EQ(go->GetComponent<Target>(), nullptr);
    EXPECT_EQ(go->components().size(), 1u);  // the transform
    Object::Destroy(go->transform());        // refused with an error, nothing happens
    Frames(1);
    EXPECT_NE(go->transform(), nullptr);
}

TEST_F(ObjectModel, DelayedDestroyWaitsForGameTime) {
    Ptr<GameObject> go = GameObject::Create("A");
    Object::Destroy(go.get(), 0.5f);
    // At 60 frames a second, 29 frames make about 0.483 s, short of the 0.5 s delay; the 30th
    // reaches it.
    Frames(29);  // 29/60 s
    EXPECT_TRUE(go);
    Frames(1);
    EXPECT_FALSE(go);
}

TEST_F(ObjectModel, GetComponentFamilyHonoursInactiveObjects) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root->transform());
    GameObject* b = GameObject::Create("B", a->transform());
    // Root has no Target, A has one and B has two, so the search from Root finds A's first and
    // counts three.
    Target* ta = a->AddComponent<Target>();
    Target* tb = b->AddComponent<Target>();
    b->AddComponent<Target>();

    EXPECT_EQ(root->GetComponentInChildren<Target>(), ta);
    EXPECT_EQ(root->GetComponentsInChildren<Target>().size(), 3u);
    // The search upwards starts at the object itself, so B's own first Target wins over A's.
    EXPECT_EQ(b->GetComponentInParent<Target>(), tb);
    EXPECT_EQ(b->GetComponents<Target>().size(), 2u);
    EXPECT_EQ(b->GetComponent<Clickable>(), nullptr);

    // B's own flag stays on, but an inactive parent makes it inactive too. Plain searches now skip
    // both objects, and passing true brings them back.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Target>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Target>(true), ta);
    EXPECT_EQ(root->GetComponentsInChildren<Target>(true).size(), 3u);
    EXPECT_EQ(b->GetComponentInParent<Target>(), nullptr);
    EXPECT_EQ(b->GetComponentInParent<Target>(true), tb);
}

TEST_F(ObjectModel, FindByNameAndPathSeesOnlyActiveObjects) {
    GameObject* root = GameObject::Create("Room");
    GameObject* table = GameObject::Create("Table", root->transform());
    GameObject* lamp = GameObject::Create("Lamp", table->transform());
    // A bare name matches at any depth, while a path must name each level: "Room/Lamp" fails
    // because it leaves out Table.
    EXPECT_EQ(GameObject::Find("Lamp"), lamp);
    EXPECT_EQ(GameObject::Find("Room/Table/Lamp"), lamp);
    EXPECT_EQ(GameObject::Find("Room/Lamp"), nullptr);
    EXPECT_EQ(root->transform()->Find("Table/Lamp"), lamp->transform());
    table->SetActive(false);
    EXPECT_EQ(GameObject::Find("Lamp"), nullptr);
    EXPECT_EQ(root->transform()->Find("Table/Lamp"), lamp->transform());  // children ignore activity
}

TEST_F(ObjectModel, InstantiateRemapsReferencesInsideTheTree) {
    GameObject* outsider = GameObject::Create("Outsider");
    Target* outsideTarget = outsider->AddComponent<Target>();

    GameObject* prefab = GameObject::Create("Shelf");
    GameObject* board = GameObject::Create("Board", prefab->transform());
    board->transform()->SetLocalPosition({0, 1, 0});
    Target* boardTarget = board->AddComponent<Target>();
    boardTarget->value = 7;
    auto* linker = prefab->AddComponent<Linker>();
    linker->inside = boardTarget;
    linker->outside = outsideTarget;
    linker->childObject = board;
    linker->childTransform = board->transform();
    linker->many = {boardTarget, outsideTarget, nullptr};

    // The original stands at (5, 0, 0) while it is copied, so the (1, 2, 3) checked below can come
    // only from the argument.
    prefab->transform()->SetPosition({5, 0, 0});
    GameObject* copy = Instantiate(prefab, Vector3(1, 2, 3), Quaternion::Euler(0, 90, 0));
    auto* copyLinker = copy->GetComponent<Linker>();
    GameObject* copyBoard = copy->transform()->Find("Board")->gameObject();
    Target* copyTarget = copyBoard->GetComponent<Target>();

    EXPECT_NE(copyBoard, board);
    EXPECT_EQ(copyTarget->value, 7);
    // References to something inside the copied tree point at its counterpart in the copy;
    // references to the outside keep their target. The same holds for objects, transforms and the
    // entries of a vector, where null stays null.
    EXPECT_EQ(copyLinker->inside.get(), copyTarget);
    EXPECT_EQ(copyLinker->outside.get(), outsideTarget);
    EXPECT_EQ(copyLinker->childObject.get(), copyBoard);
    EXPECT_EQ(copyLinker->childTransform.get(), copyBoard->transform());
    ASSERT_EQ(copyLinker->many.size(), 3u);
    EXPECT_EQ(copyLinker->many[0].get(), copyTarget);
    EXPECT_EQ(copyLinker->many[1].get(), outsideTarget);
    EXPECT_FALSE(copyLinker->many[2]);
    // The original woke once in AddComponent, so the copy starts at 1 and its own Awake makes it
    // 2.
    EXPECT_EQ(copyLinker->awakeCount, 2);          // fields are copied as they stand, then the copy wakes
    EXPECT_EQ(linker->inside.get(), boardTarget);  // the original is untouched
    EXPECT_EQ(copy->transform()->position(), Vector3(1, 2, 3));
    // The board sits at local (0, 1, 0). A turn about the y axis leaves that offset alone, so it
    // ends at (1, 2 + 1, 3).
    EXPECT_LT((copyBoard->transform()->position() - Vector3(1, 3, 3)).magnitude(), 1e-5f);

    // Copying a component returns the matching component of the copy.
    Target* another = Instantiate(boardTarget);
    EXPECT_EQ(another->value, 7);
    EXPECT_NE(another, boardTarget);
    EXPECT_EQ(another->gameObject()->name(), "Board");
}

TEST_F(ObjectModel, InstantiateKeepsTransformKindAndInactiveState) {
    GameObject* prefab = GameObject::Create("Panel");
    prefab->AddComponent<WideTransform>()->width = 4.0f;
    // Must come before the Linker is added: on an active object the Linker would wake at once and
    // the counts below would start at 1.
    prefab->SetActive(false);
    Linker* linker = prefab->AddComponent<Linker>();
    GameObject* parent = GameObject::Create("Canvas");
    GameObject* copy = Instantiate(prefab, parent->transform());
    // The cast succeeds only if the copy was given a WideTransform and not a plain Transform.
    auto* wide = dynamic_cast<WideTransform*>(copy->transform());
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->width, 4.0f);
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->GetComponent<Linker>()->awakeCount, 0);
    // The copy kept the inactive flag, so its Linker wakes here for the first time. The original
    // stays asleep.
    copy->SetActive(true);
    EXPECT_EQ(copy->GetComponent<Linker>()->awakeCount, 1);
    EXPECT_EQ(linker->awakeCount, 0);
}

TEST_F(ObjectModel, TransformParentingKeepsWorldOrLocalPose) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetPosition({10, 0, 5});

    child->transform()->SetParent(parent->transform());
    EXPECT_LT((child->transform()->position() - Vector3(10, 0, 5)).magnitude(), 1e-5f);
    // The child is 5 along world z from the parent. The parent's quarter turn makes that -5 along
    // its own x, and its scale of 2 halves it to -2.5. World scale stays at 1.
    EXPECT_LT((child->transform()->localPosition() - Vector3(-2.5f, 0, 0)).magnitude(), 1e-5f);
    EXPECT_LT((child->transform()->lossyScale() - Vector3(1, 1, 1)).magnitude(), 1e-5f);
    EXPECT_EQ(parent->transform()->childCount(), 1);

    GameObject* other = GameObject::Create("Other");
    // With false the local pose is kept instead. Other stands at the origin unturned, so the local
    // (-2.5, 0, 0) becomes the world position.
    child->transform()->SetParent(other->transform(), false);
    EXPECT_LT((child->transform()->position() - Vector3(-2.5f, 0, 0)).magnitude(), 1e-5f);
    EXPECT_EQ(parent->transform()->childCount(), 0);

    // A parent cannot become its own descendant's child.
    other->transform()->SetParent(child->transform());
    EXPECT_EQ(other->transform()->parent(), nullptr);

    GameObject* second = GameObject::Create("Second", other->transform());
    // Second was added behind Child, so moving it to the front pushes Child from index 0 to 1.
    second->transform()->SetAsFirstSibling();
    EXPECT_EQ(other->transform()->GetChild(0), second->transform());
    EXPECT_EQ(child->transform()->GetSiblingIndex(), 1);
}

TEST_F(ObjectModel, TransformPointsAndDirections) {
    GameObject* go = GameObject::Create("A");
    go->transform()->SetPositionAndRotation({1, 0, 0}, Quaternion::Euler(0, 90, 0));
    // The quarter turn about y carries local z onto world x, so (0, 0, 1) lands one unit to the
    // right of (1, 0, 0).
    EXPECT_LT((go->transform()->TransformPoint({0, 0, 1}) - Vector3(2, 0, 0)).magnitude(), 1e-5f);
    EXPECT_LT((go->transform()->InverseTransformPoint({2, 0, 0}) - Vector3(0, 0, 1)).magnitude(), 1e-5f);
    EXPECT_LT((go->transform()->forward() - Vector3::right()).magnitude(), 1e-5f);
    uint64_t before = go->transform()->poseVersion();
    // Translate moves along the object's own axes: one step on local z goes to (2, 0, 0), where a
    // world-space step would give (1, 0, 1).
    go->transform()->Translate({0, 0, 1});
    EXPECT_NE(go->transform()->poseVersion(), before);
    EXPECT_LT((go->transform()->position() - Vector3(2, 0, 0)).magnitude(), 1e-5f);
}
