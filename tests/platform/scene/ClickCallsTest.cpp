/*
 * Covers button clicks that are wired in prefab files: a list of calls under "onClick", each with
 * a target, a method name and perhaps an argument. A small receiver component records which calls
 * reached it, and its registration supplies the method names the files use. The fixture puts a
 * panel prefab with the wanted calls into the resolver, the prefab library makes instances of it,
 * and pressing the button runs the calls. The cases cover separate instances, copies, destroyed
 * targets, overrides in an outer prefab, and the error text for calls that cannot be wired.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "platform/async/Task.h"
#include "platform/async/Tasks.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/LifecycleHold.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/ui/Button.h"

namespace th::test {

// A panel-like receiver of button calls.
class Clicker : public Behaviour {
public:
    // Plain counters and flags, so a test can tell which calls arrived on which instance.
    int bumps = 0;
    int added = 0;
    std::string said;
    bool taskRan = false;

    void Bump() { ++bumps; }
    void Add(int n) { added += n; }
    // Sets its flag only after the awaited frame, so a test can see the difference between a task
    // that was started and one that has finished.
    Task<void> Later() {
        co_await Tasks::NextFrame();
        taskRan = true;
    }
};

// The strings given here are what "method" in a file is matched against. The template argument
// sets the type of the call's "argument", so "Add" takes an integer and "Bump" takes none. "Say"
// shows that a lambda can stand in for a member function.
TH_COMPONENT(Clicker)
    .Method("Bump", &Clicker::Bump)
    .Method<int>("Add", &Clicker::Add)
    .Method<std::string>("Say", [](Clicker& c, const std::string& text) { c.said = text; })
    .Method("Later", &Clicker::Later);

namespace {

class ClickCallsTest : public SceneFixture {
protected:
    // A panel prefab: the receiver on the root, an overlay, and one button with `calls` as onClick.
    void Panel(const std::string& calls) {
        resolver_->texts["prefab:prefabs/Panel"] =
            R"({"root": {"id": "panel", "name": "Panel", "components": [{"Clicker": {}}], "children": [
                {"id": "overlay", "name": "Overlay"},
                {"id": "btn", "name": "Btn", "components": [{"Button": {"onClick": )" +
            calls + R"(}}]}]}})";
    }
    // Expects a child named "Btn" under the panel's root, because the result of Find is used
    // without a check.
    static Button* ButtonOf(GameObject* panel) {
        return panel->transform()->Find("Btn")->gameObject()->GetComponent<Button>();
    }
    static GameObject* OverlayOf(GameObject* panel) {
        return panel->transform()->Find("Overlay")->gameObject();
    }
};

TEST_F(ClickCallsTest, WiredCallsRunInOrderOnTheirOwnInstance) {
    Panel(R"([{"target": {"ref": "panel"}, "method": "Bump"},
              {"target": {"ref": "panel", "component": "Clicker"}, "method": "Add", "argument": 3},
              {"target": {"ref": "panel"}, "method": "Say", "argument": "hello"},
              {"target": {"ref": "overlay"}, "method": "SetActive", "argument": false},
              {"target": {"ref": "panel"}, "method": "Later"}])");
    // Two instances of one prefab, of which only the first is pressed at the start. The untouched
    // second one shows whether a "ref" was resolved within its own instance.
    GameObject* first = PrefabLibrary::Instantiate("prefabs/Panel");
    GameObject* second = PrefabLibrary::Instantiate("prefabs/Panel");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ButtonOf(first)->fileCalls.size(), 5u);

    ButtonOf(first)->Press();
    auto* a = first->GetComponent<Clicker>();
    auto* b = second->GetComponent<Clicker>();
    EXPECT_EQ(a->bumps, 1);
    EXPECT_EQ(a->added, 3);
    EXPECT_EQ(a->said, "hello");
    EXPECT_FALSE(OverlayOf(first)->activeSelf());
    EXPECT_EQ(b->bumps, 0);
    EXPECT_TRUE(OverlayOf(second)->activeSelf());
    // A task a click starts runs on by itself.
    EXPECT_FALSE(a->taskRan);
    // Later waits for the next frame, so frames have to run before its flag can be set.
    Frames(2);
    EXPECT_TRUE(a->taskRan);

    // A copy of an instance calls into the copy, not into the original.
    GameObject* copy = Instantiate(first);
    ButtonOf(copy)->Press();
    EXPECT_EQ(copy->GetComponent<Clicker>()->bumps, 2);  // the copy's count started at the original's 1
    EXPECT_EQ(a->bumps, 1);
    // Run-time listeners are not copied, file-wired ones are, and they survive RemoveAllListeners.
    ButtonOf(copy)->onClick.RemoveAllListeners();
    // RemoveAllListeners did not take away the wired "Bump", so the count goes from 2 to 3.
    ButtonOf(copy)->Press();
    EXPECT_EQ(copy->GetComponent<Clicker>()->bumps, 3);
    // A destroyed target makes its call do nothing.
    Object::DestroyImmediate(second->GetComponent<Clicker>());
    // This is the first press of the second panel. Its calls to the Clicker have lost their
    // target, but the one to the overlay still runs, so one dead target does not stop the calls
    // after it.
    ButtonOf(second)->Press();
    EXPECT_FALSE(OverlayOf(second)->activeSelf());
}

TEST_F(ClickCallsTest, AnOverrideReplacesTheCallsOfThePrefab) {
    Panel(R"([{"target": {"ref": "panel"}, "method": "Bump"}])");
    // The root of Outer is itself an instance of Panel. The override finds the button by "btn",
    // the id from the inner file, while the new call refers to "outer", the id this file gives the
    // root.
    resolver_->texts["prefab:prefabs/Outer"] =
        R"({"root": {"prefab": "prefabs/Panel", "id": "outer", "overrides": {
        "btn": {"Button": {"onClick": [{"target": {"ref": "outer"}, "method": "Add", "argument": 5}]}}}}})";
    GameObject* outer = PrefabLibrary::Instantiate("prefabs/Outer");
    ASSERT_NE(outer, nullptr);
    ButtonOf(outer)->Press();
    // Zero bumps and 5 added show that the overriding list takes the place of the prefab's list
    // and is not appended to it.
    EXPECT_EQ(outer->GetComponent<Clicker>()->bumps, 0);
    EXPECT_EQ(outer->GetComponent<Clicker>()->added, 5);
    EXPECT_EQ(ButtonOf(outer)->onClick.listenerCount(), 1u);
}

TEST_F(ClickCallsTest, BadCallsNameTheirField) {
    struct Case {
        const char* calls;
        std::string message;
    };
    // The expected text carries the index of the call within the list, as in "onClick[0]". The
    // last case gives an object instead of a list, so its error names the field without an index.
    const std::vector<Case> cases = {
        {R"([{"target": {"ref": "panel"}, "method": "Jump"}])",
         "Button.onClick[0].method: no method 'Jump' on the target"},
        {R"([{"target": {"ref": "panel"}, "method": "Bump", "argument": 1}])",
         "Button.onClick[0].method.argument: this method takes no argument"},
        {R"([{"target": {"ref": "panel"}, "method": "Add"}])",
         "Button.onClick[0].method.argument: this method takes an argument"},
        {R"([{"target": {"ref": "panel"}, "method": "Add", "argument": "two"}])",
         "Button.onClick[0].method.argument: expected integer, got string"},
        {R"([{"target": {"ref": "overlay"}, "method": "SetActive"}])",
         "Button.onClick[0].method: SetActive takes true or false as \"argument\""},
        {R"([{"target": {"ref": "nowhere"}, "method": "Bump"}])", "Button.onClick[0].target: "},
        {R"([{"method": "Bump"}])", "Button.onClick[0]: a call needs a \"target\""},
        {R"([{"target": {"ref": "panel"}, "method": "Bump", "when": 1}])",
         "Button.onClick[0].when: unknown field"},
        {R"({"target": {"ref": "panel"}})", "Button.onClick: expected a list of calls, got object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls);
        Panel(c.calls);
        // The key stays "prefabs/Panel" while its text changes with each case, so a prefab kept
        // from the case before would hide the new text.
        PrefabLibrary::ClearCache();
        std::vector<SceneError> errors;
        LifecycleHold hold;
        EXPECT_EQ(PrefabLibrary::Instantiate("prefabs/Panel", nullptr, errors), nullptr);
        ASSERT_EQ(errors.size(), 1u);
        // Searches for the message anywhere in the text, so whatever comes before "Panel/Btn: " is
        // left open.
        EXPECT_NE(errors[0].ToString().find("Panel/Btn: " + c.message), std::string::npos)
            << errors[0].ToString();
    }
}

}  // namespace
}  // namespace th::test
