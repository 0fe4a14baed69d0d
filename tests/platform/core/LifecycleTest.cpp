/*
 * Checks the exact order in which behaviours receive their messages. A case's script builds
 * objects with Recorder components, steps frames and changes state; the recorders append to the
 * shared g_calls list, and Mark puts dividers between the entries. The test then compares the
 * whole list with the expected one, so a missing, extra or misplaced message fails the case. Some
 * scripts clear the list halfway, which leaves their setup out of the comparison.
 */
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "support/EngineFixture.h"

using namespace th;

namespace {

std::vector<std::string> g_calls;

// Records every message it receives as "<object>.<message>".
class Recorder : public Behaviour {
public:
    // Lets a script act from inside a message. The hook runs after the message is noted, so
    // whatever it causes is listed behind that message.
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onAwake;

protected:
    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    void Note(const std::string& what) { g_calls.push_back(name() + "." + what); }
};

// The name becomes part of the test's name, and expected is the full log left by the script,
// dividers included.
struct LifecycleCase {
    const char* name;
    std::function<void()> script;
    std::vector<std::string> expected;
};

class Lifecycle : public test::EngineFixture, public ::testing::WithParamInterface<LifecycleCase> {};

// Under active parents the recorder wakes inside this call, so Awake and OnEnable are logged
// before it returns, without a frame.
GameObject* Make(const char* name, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<Recorder>();
    return go;
}

void Step() {
    Engine::Step();
}
void Mark(const char* text) {
    g_calls.push_back(std::string("--") + text);
}

const LifecycleCase kCases[] = {
    {"CreateThenFirstFrames",
     [] {
         Make("A");
         Mark("frame1");
         Step();
         Mark("frame2");
         Step();
     },
     {"A.Awake", "A.OnEnable", "--frame1", "A.Start", "A.Update", "A.LateUpdate", "--frame2", "A.Update",
      "A.LateUpdate"}},
    {"AddToInactiveObjectWaitsForActivation",
     [] {
         GameObject* go = GameObject::Create("A");
         go->SetActive(false);
         go->AddComponent<Recorder>();
         // Logs nothing: a component added to an inactive object has not even had Awake, and the
         // whole sequence follows the activation.
         Step();
         Mark("activate");
         go->SetActive(true);
         Step();
     },
     {"--activate", "A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}},
    {"ParentDeactivationReachesChildrenParentsFirst",
     [] {
         GameObject* p = Make("P");
         Make("C", p->transform());
         Mark("off");
         p->SetActive(false);
         // A frame while the tree is off brings neither Start nor Update. No frame follows the
         // reactivation either, so the expected list has no Start at all.
         Step();
         Mark("on");
         p->SetActive(true);
     },
     {"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "--off", "P.OnDisable", "C.OnDisable", "--on",
      "P.OnEnable", "C.OnEnable"}},
    {"InactiveChildStaysAsleepWhenParentActivates",
     [] {
         GameObject* p = GameObject::Create("P");
         p->SetActive(false);
         p->AddComponent<Recorder>();
         GameObject* c = Make("C", p->transform());
         // C was already asleep because of P. Its own flag now keeps it asleep when P wakes, until
         // it is activated itself.
         c->SetActive(false);
         p->SetActive(true);
         Mark("child");
         c->SetActive(true);
     },
     {"P.Awake", "P.OnEnable", "--child", "C.Awake", "C.OnEnable"}},
    {"DisabledBeforeFirstFrameStartsWhenEnabled",
     [] {
         GameObject* go = Make("A");
         // Awake and OnEnable have already run in Make, so this logs OnDisable. Start is held back
         // until the first frame in which the component is enabled.
         go->GetComponent<Recorder>()->SetEnabled(false);
         Step();
         Mark("enable");
         go->GetComponent<Recorder>()->SetEnabled(true);
         Step();
     },
     {"A.Awake", "A.OnEnable", "A.OnDisable", "--enable", "A.OnEnable", "A.Start", "A.Update",
      "A.LateUpdate"}},
    {"DestroyTakesEffectAtEndOfFrame",
     [] {
         GameObject* p = Make("P");
         Make("C", p->transform());
         Step();
         g_calls.clear();
         p->GetComponent<Recorder>()->onUpdate = [](Recorder& r) {
             // Destroy only marks the tree. Both objects finish this frame's Update and
             // LateUpdate, then the whole tree gets OnDisable before its first OnDestroy.
             Object::Destroy(r.gameObject());
             Mark("destroy asked");
         };
         Step();
         Mark("next");
         Step();
     },
     {"P.Update", "--destroy asked", "C.Update", "P.LateUpdate", "C.LateUpdate", "P.OnDisable", "C.OnDisable",
      "P.OnDestroy", "C.OnDestroy", "--next"}},
    {"NeverAwakeObjectGetsNoOnDestroy",
     [] {
         GameObject* go = GameObject::Create("A");
         go->SetActive(false);
         go->AddComponent<Recorder>();
         Object::Destroy(go);
         Step();
         Mark("gone");
     },
     {"--gone"}},
    {"ReparentUnderInactiveParentDisables",
     [] {
         GameObject* off = GameObject::Create("Off");
         off->SetActive(false);
         GameObject* a = Make("A");
         Mark("into inactive");
         // Changing the parent changes whether A is active in the hierarchy, and the message comes
         // at once, without a frame.
         a->transform()->SetParent(off->transform());
         Mark("back to root");
         a->transform()->SetParent(nullptr);
     },
     {"A.Awake", "A.OnEnable", "--into inactive", "A.OnDisable", "--back to root", "A.OnEnable"}},
    {"ComponentAddedDuringUpdateStartsNextFrame",
     [] {
         GameObject* a = Make("A");
         Step();
         g_calls.clear();
         a->GetComponent<Recorder>()->onUpdate = [](Recorder& r) {
             // Without this, the second frame would make another B.
             r.onUpdate = nullptr;
             Make("B");
         };
         // B wakes in the middle of A's Update but gets no Start, Update or LateUpdate until the
         // next frame.
         Step();
         Mark("next");
         Step();
     },
     {"A.Update", "B.Awake", "B.OnEnable", "A.LateUpdate", "--next", "B.Start", "A.Update", "B.Update",
      "A.LateUpdate", "B.LateUpdate"}},
    {"PauseAndQuitReachActiveBehaviours",
     [] {
         Make("A");
         GameObject* off = Make("Off");
         // Off has been awake, so shutdown still sends it OnDestroy. Being inactive, it gets no
         // pause or quit message and no second OnDisable.
         off->SetActive(false);
         g_calls.clear();
         Application::SetPaused(true);
         Application::SetPaused(false);
         Engine::Shutdown();
     },
     {"A.Pause(true)", "A.Pause(false)", "A.Quit", "A.OnDisable", "A.OnDestroy", "Off.OnDestroy"}},
};

}  // namespace

TEST_P(Lifecycle, MessagesArriveInEngineOrder) {
    // The list is global and outlives a test, so entries from an earlier case must go before the
    // script runs.
    g_calls.clear();
    GetParam().script();
    EXPECT_EQ(g_calls, GetParam().expected);
}

// GoogleTest needs unique, alphanumeric suffixes here, so case names must not repeat or contain
// spaces.
INSTANTIATE_TEST_SUITE_P(Cases, Lifecycle, ::testing::ValuesIn(kCases),
                         [](const auto& c) { return std::string(c.param.name); });
