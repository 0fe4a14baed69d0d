/*
 * Feeds injected touches and mouse input through the event system and checks which UI object
 * reacts, in what order and with what data. SetUp adds an event system to the fixture; each test
 * then builds canvases and widgets, and injects a pointer change followed by a stepped frame, so
 * that the change is processed before it is checked. Recorder logs the pointer events that reach
 * its object, CountClicks counts a button's clicks, and InputProbe samples what ordinary game code
 * reads from Input in the same frames.
 */
#include <deque>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/PointerEventData.h"

using namespace th;

namespace {

// Writes every pointer event it gets into a shared log as "<name>:<event>".
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // Not owned; several recorders may share one log, so its order is the order of events across
    // objects. When null, only the latest event data is kept.
    std::vector<std::string>* log = nullptr;
    PointerEventData last;

    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("end", e); }

private:
    // Copies the event data so a test can inspect it after the dispatch has ended. The name logged
    // is that of the object handling the event, which may be an ancestor of the graphic that was
    // hit.
    void Note(const char* what, PointerEventData& e) {
        last = e;
        if (log) log->push_back(gameObject()->name() + ":" + what);
    }
};

// What game code sees in Update on the frames of a tap.
class InputProbe : public Behaviour {
public:
    Button* button = nullptr;
    // Raised by the button's click listener; Update copies it into clicksBefore, which shows
    // whether the click came before that frame's Update.
    int clicks = 0;
    struct Seen {
        int touches;
        bool mouseDown;
        bool overUi;
        int clicksBefore;
    };
    std::vector<Seen> frames;

protected:
    void Update() override {
        // Needs an enabled event system, since current() is null once the system is switched off.
        frames.push_back({Input::touchCount(), Input::GetMouseButtonDown(0),
                          EventSystem::current()->IsPointerOverGameObject(), clicks});
    }
};

class EventSystemTest : public test::UiFixture {
protected:
    // The base set-up has to come first. A test that resets the engine must make the event system
    // again itself.
    void SetUp() override {
        UiFixture::SetUp();
        MakeEventSystem();
    }
    static Recorder* AddRecorder(GameObject* go, std::vector<std::string>& log) {
        auto* r = go->AddComponent<Recorder>();
        r->log = &log;
        return r;
    }
    // Returns a counter that the listener goes on raising, so a test can read it after each tap.
    // It belongs to the fixture and stays valid when the button is destroyed or the engine is
    // reset.
    int* CountClicks(Button* b) {
        int* count = &counts_.emplace_back(0);
        b->onClick.AddListener([count] { ++*count; });
        return count;
    }
    // A deque, because adding at its end leaves earlier elements where they are. A vector could
    // reallocate and leave the listeners with dangling pointers.
    std::deque<int> counts_;
};

// The screen point over widgets placed at {}. Tests add a widget's own offset to it to aim
// elsewhere on an overlay canvas.
const Vector2 kCentre{270, 480};

}  // namespace

TEST_F(EventSystemTest, ClickGoesToTheTopmostCanvasAndSibling) {
    Camera* cam = MakeCamera({0, 0, -10});
    // The far panel sorts higher, but plane distance decides between camera canvases.
    Canvas* far = MakeCameraCanvas(cam, 50, "Far");
    far->sortingOrder = 5;
    Canvas* nearer = MakeCameraCanvas(cam, 25, "Near");
    // The far button reaches 200 either side of the centre and the near one only 50, so a tap 150
    // to the right can reach only the far one.
    int* farClicks = CountClicks(MakeButton("FarButton", far->transform(), {}, {400, 400}));
    int* nearClicks = CountClicks(MakeButton("NearButton", nearer->transform(), {}, {100, 100}));

    Tap(kCentre);
    EXPECT_EQ(*nearClicks, 1);
    EXPECT_EQ(*farClicks, 0);
    Tap(kCentre + Vector2(150, 0));  // only the far panel is there
    EXPECT_EQ(*farClicks, 1);

    // An overlay canvas is above every camera canvas; within it, later siblings are on top.
    Canvas* hud = MakeOverlayCanvas("Hud", -3);
    // Same place and size for both, so sibling order alone decides which gets the tap.
    int* under = CountClicks(MakeButton("Under", hud->transform(), {}, {50, 50}));
    int* over = CountClicks(MakeButton("Over", hud->transform(), {}, {50, 50}));
    Tap(kCentre);
    EXPECT_EQ(*over, 1);
    EXPECT_EQ(*under, 0);
    EXPECT_EQ(*nearClicks, 1);

    std::vector<RaycastResult> hits;
    // The list runs from front to back and includes covered objects, not just the one that would
    // take the click.
    EventSystem::RaycastAll(kCentre, hits);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].gameObject->name(), "Over");
    EXPECT_EQ(hits[1].gameObject->name(), "Under");
    EXPECT_EQ(hits[2].gameObject->name(), "NearButton");
    EXPECT_EQ(hits[3].gameObject->name(), "FarButton");
    EXPECT_EQ(hits[2].eventCamera.get(), cam);
}

// A button over another one, inside a group: which of the two a tap clicks.
TEST_F(EventSystemTest, BlockedButtonsGetNoClick) {
    // The expected counts follow one tap on the centre. 0 and 1 mean the front button is not hit
    // and the tap falls through to the back one; 0 and 0 mean the front button does not click but
    // still keeps the tap from the back one.
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture and get the objects they
        // change as arguments.
        void (*setup)(GameObject* group, Button* front);
        int frontClicks;
        int backClicks;
    };
    const Case cases[] = {
        {"plain", [](GameObject*, Button*) {}, 1, 0},
        {"inactive parent", [](GameObject* g, Button*) { g->SetActive(false); }, 0, 1},
        {"group lets raycasts through",
         [](GameObject* g, Button*) { g->GetComponent<CanvasGroup>()->blocksRaycasts = false; }, 0, 1},
        {"group not interactable",
         [](GameObject* g, Button*) { g->GetComponent<CanvasGroup>()->interactable = false; }, 0, 0},
        {"disabled group has no say",
         [](GameObject* g, Button*) {
             auto* group = g->GetComponent<CanvasGroup>();
             group->interactable = false;
             group->blocksRaycasts = false;
             // Either flag set above would stop the front button's click if the group were
             // enabled; the expected 1 and 0 show that both are ignored.
             group->SetEnabled(false);
         },
         1, 0},
        {"button not interactable", [](GameObject*, Button* b) { b->interactable = false; }, 0, 0},
        {"graphic not a raycast target",
         [](GameObject*, Button* b) { b->GetComponent<Image>()->raycastTarget = false; }, 0, 1},
        {"graphic disabled", [](GameObject*, Button* b) { b->GetComponent<Image>()->SetEnabled(false); }, 0,
         1},
        {"button disabled", [](GameObject*, Button* b) { b->SetEnabled(false); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        MakeEventSystem();
        Canvas* canvas = MakeOverlayCanvas();
        int* back = CountClicks(MakeButton("Back", canvas->transform(), {}, {300, 300}));
        // Made after the back button, so the group and its front button lie on top. All of them
        // cover the centre, which leaves the setup step to decide the outcome.
        RectTransform* group = MakeRect("Group", canvas->transform(), {}, {200, 200});
        group->gameObject()->AddComponent<CanvasGroup>();
        Button* frontButton = MakeButton("Front", group, {}, {100, 100});
        int* front = CountClicks(frontButton);
        c.setup(group->gameObject(), frontButton);
        Tap(kCentre);
        EXPECT_EQ(*front, c.frontClicks);
        EXPECT_EQ(*back, c.backClicks);
    }
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestHandler) {
    std::vector<std::string> log;
    Canvas* canvas = MakeOverlayCanvas();
    RectTransform* row = MakeRect("Row", canvas->transform(), {}, {300, 100});
    AddRecorder(row->gameObject(), log);
    Image* icon = MakeImage("Icon", row, {-100, 0}, {50, 50});
    Image* badge = MakeImage("Badge", row, {100, 0}, {50, 50});
    AddRecorder(badge->gameObject(), log);

    Tap(kCentre + Vector2(-100, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"Row:down", "Row:up", "Row:click"}));
    auto* rowRecorder = row->GetComponent<Recorder>();
    // The two fields differ when an event bubbles: the raycast names the icon that was hit, while
    // the press names the row that handled it.
    EXPECT_EQ(rowRecorder->last.pointerCurrentRaycast.gameObject.get(), icon->gameObject());
    EXPECT_EQ(rowRecorder->last.pointerPress.get(), row->gameObject());
    EXPECT_EQ(rowRecorder->last.clickCount, 1);

    log.clear();
    Tap(kCentre + Vector2(100, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"Badge:down", "Badge:up", "Badge:click"}));

    // A release away from the pressed object is an up without a click.
    log.clear();
    InputInjector::TouchDown(0, kCentre + Vector2(100, 0));
    Frames(1);
    InputInjector::TouchMove(0, kCentre + Vector2(100, 8));  // under the drag threshold
    Frames(1);
    // 300 up is well outside the badge and the row. This jump is also longer than the drag
    // threshold, yet no drag begins on the release frame.
    InputInjector::TouchUp(0, kCentre + Vector2(100, 300));
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"Badge:down", "Badge:up"}));
}

TEST_F(EventSystemTest, DragBeginsPastTheThreshold) {
    std::vector<std::string> log;
    Canvas* canvas = MakeOverlayCanvas();
    Image* piece = MakeImage("Piece", canvas->transform(), {}, {200, 200});
    Recorder* rec = AddRecorder(piece->gameObject(), log);

    InputInjector::TouchDown(3, kCentre);
    Frames(1);
    InputInjector::TouchMove(3, kCentre + Vector2(6, 0));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Piece:down"}));
    // The distance is measured from the press point, not from the last position: this step is only
    // 9 px, but sqrt(36 + 81) is about 10.8. Crossing the threshold sends the begin and the first
    // drag in the same frame.
    InputInjector::TouchMove(3, kCentre + Vector2(6, 9));  // 10.8 px from the press
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Piece:down", "Piece:begin", "Piece:drag"}));
    EXPECT_TRUE(rec->last.dragging);
    EXPECT_EQ(rec->last.pointerId, 3);
    EXPECT_EQ(rec->last.pressPosition, kCentre);
    // The delta covers the last frame only: (6, 9) less (6, 0), not the whole way from the press.
    EXPECT_EQ(rec->last.delta, Vector2(0, 9));
    InputInjector::TouchMove(3, kCentre + Vector2(40, 9));
    Frames(1);
    EXPECT_EQ(rec->last.delta, Vector2(34, 0));
    Frames(1);  // a frame without motion sends no drag
    InputInjector::TouchUp(3, kCentre + Vector2(40, 9));
    Frames(1);
    // The release sends up, click and end in that order. The click still comes after a drag
    // because the pointer is let go over the piece it pressed.
    EXPECT_EQ(log, (std::vector<std::string>{"Piece:down", "Piece:begin", "Piece:drag", "Piece:drag",
                                             "Piece:up", "Piece:click", "Piece:end"}));

    // A larger threshold holds the drag back.
    log.clear();
    EventSystem::current()->pixelDragThreshold = 30;
    InputInjector::TouchDown(3, kCentre);
    Frames(1);
    // 20 px would have started a drag above; under a threshold of 30 it remains a plain click.
    InputInjector::TouchMove(3, kCentre + Vector2(20, 0));
    Frames(1);
    InputInjector::TouchUp(3, kCentre + Vector2(20, 0));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Piece:down", "Piece:up", "Piece:click"}));
}

// The event system reads Input without taking anything from it, and its callbacks run first.
TEST_F(EventSystemTest, GameInputStaysGlobal) {
    Canvas* canvas = MakeOverlayCanvas();
    Button* button = MakeButton("Play", canvas->transform(), {}, {100, 100});
    auto* probe = GameObject::Create("Level")->AddComponent<InputProbe>();
    button->onClick.AddListener([probe] { ++probe->clicks; });
    Frames(1);
    // Drops the warm-up frame, so that index 0 is the press frame of the tap.
    probe->frames.clear();

    Tap(kCentre);
    Frames(1);
    // A tap steps two frames, press and release, and the extra frame shows the state after the
    // touch has gone.
    ASSERT_EQ(probe->frames.size(), 3u);
    EXPECT_EQ(probe->frames[0].touches, 1);
    EXPECT_TRUE(probe->frames[0].mouseDown);
    EXPECT_TRUE(probe->frames[0].overUi);
    EXPECT_EQ(probe->frames[1].touches, 1);       // the ended touch
    EXPECT_EQ(probe->frames[1].clicksBefore, 1);  // onClick ran before Update
    EXPECT_TRUE(probe->frames[1].overUi);         // still over the button on its release frame
    EXPECT_FALSE(probe->frames[2].overUi);
    EXPECT_EQ(probe->frames[2].touches, 0);

    probe->frames.clear();
    // Far from the button: the touch reaches game code as before, but the pointer is not over UI
    // and the click count stays at 1.
    Tap({20, 20});
    EXPECT_FALSE(probe->frames[0].overUi);
    EXPECT_EQ(probe->frames[0].touches, 1);
    EXPECT_EQ(probe->clicks, 1);
}

TEST_F(EventSystemTest, WorldSpaceCanvasUsesTheMainCamera) {
    Camera* cam = MakeCamera({0, 0, -10});
    // The canvas is given no camera of its own, so it has to find this one by its tag.
    cam->gameObject()->SetTag("MainCamera");
    GameObject* sign = GameObject::Create("Sign");
    auto* canvas = sign->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    auto* rt = canvas->rectTransform();
    rt->SetSizeDelta({200, 100});
    rt->SetPosition({2, 1, 5});
    // At this scale the 200 by 100 canvas measures 2 by 1 world units.
    rt->SetLocalScale({0.01f, 0.01f, 0.01f});
    rt->SetRotation(Quaternion::Euler(0, 20, 0));
    int* clicks = CountClicks(MakeButton("Open", rt, {50, 0}, {60, 60}));
    Frames(1);
    EXPECT_EQ(rt->rect().size(), Vector2(200, 100));  // not driven by the screen
    EXPECT_EQ(canvas->eventCamera(), cam);

    // Projecting a canvas point through the camera gives the pixel to tap despite the turn and the
    // perspective. The button spans x from 20 to 80 on the canvas, so 50 hits it and -50 misses.
    Vector2 onButton(cam->WorldToScreenPoint(rt->TransformPoint({50, 0, 0})));
    Tap(onButton);
    EXPECT_EQ(*clicks, 1);
    Tap(Vector2(cam->WorldToScreenPoint(rt->TransformPoint({-50, 0, 0}))));
    EXPECT_EQ(*clicks, 1);
}

// Handlers that destroy objects at once, or switch the event system off, leave it consistent.
TEST_F(EventSystemTest, HandlersMayDestroyWhatTheyTouch) {
    Canvas* canvas = MakeOverlayCanvas();
    RectTransform* panel = MakeRect("Panel", canvas->transform(), {}, {300, 300});
    Button* close = MakeButton("Close", panel, {}, {100, 100});
    // The button is a child of the panel, so it is destroyed from within its own click.
    close->onClick.AddListener([panel] { Object::DestroyImmediate(panel->gameObject()); });
    Tap(kCentre);
    EXPECT_EQ(GameObject::Find("Canvas/Panel"), nullptr);
    // Further frames make the event system run on after the object it had pressed is gone.
    Frames(2);

    Button* off = MakeButton("Off", canvas->transform(), {}, {100, 100});
    int clicks = 0;
    off->onClick.AddListener([&] {
        ++clicks;
        // Switched off in the middle of a dispatch: the current click still counts, current()
        // turns null and the next tap reaches nothing.
        EventSystem::current()->SetEnabled(false);
    });
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::current(), nullptr);
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
}

// A listener that destroys its own button at once frees the listener list under the dispatch: the
// dispatch ends there, and destroying some other widget does not end it.
TEST_F(EventSystemTest, ClickHandlerMayDestroyItsOwnButton) {
    Canvas* canvas = MakeOverlayCanvas();
    Button* close = MakeButton("Close", canvas->transform(), {}, {100, 100});
    // 200 to the side, clear of the 100 wide button at the centre, so the tap lands on the first
    // button alone.
    Button* other = MakeButton("Other", canvas->transform(), {200, 0}, {100, 100});
    std::vector<std::string> calls;
    close->onClick.AddPersistentListener([&] {
        calls.push_back("destroy other");
        Object::DestroyImmediate(other->gameObject());
    });
    close->onClick.AddListener([&] {
        calls.push_back("destroy self");
        Object::DestroyImmediate(close->gameObject());
    });
    // Exists to show where the dispatch stops: its entry must be missing from the log.
    close->onClick.AddListener([&] { calls.push_back("after"); });
    Tap(kCentre);
    EXPECT_EQ(calls, (std::vector<std::string>{"destroy other", "destroy self"}));
    EXPECT_EQ(GameObject::Find("Canvas/Close"), nullptr);
    Frames(2);
}

TEST_F(EventSystemTest, MouseHoverAndPressTintTheButton) {
    Canvas* canvas = MakeOverlayCanvas();
    Button* button = MakeButton("Shop", canvas->transform(), {}, {100, 100});
    auto* image = button->GetComponent<Image>();
    button->colors.highlightedColor = Color(0.9f, 0.9f, 0.9f);
    button->colors.pressedColor = Color(0.5f, 0.5f, 0.5f);
    button->colors.disabledColor = Color(0.3f, 0.3f, 0.3f, 0.5f);
    int clicks = 0;
    // The id is kept because it is what RemoveListener takes.
    int id = button->onClick.AddListener([&] { ++clicks; });
    Frames(1);
    EXPECT_EQ(image->tint, Color::white());

    InputInjector::MouseMove(kCentre);
    Frames(1);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Highlighted);
    EXPECT_EQ(image->tint, Color(0.9f, 0.9f, 0.9f));
    InputInjector::MouseButton(0, true);
    Frames(1);
    EXPECT_EQ(image->tint, Color(0.5f, 0.5f, 0.5f));
    // The pointer still rests on the button, so the release returns it to the highlighted tint;
    // only moving away restores white.
    InputInjector::MouseButton(0, false);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->tint, Color(0.9f, 0.9f, 0.9f));
    InputInjector::MouseMove({10, 10});
    Frames(1);
    EXPECT_EQ(image->tint, Color::white());
    button->interactable = false;
    Frames(1);
    EXPECT_EQ(image->tint, Color(0.3f, 0.3f, 0.3f, 0.5f));
    // The tint's alpha has to carry through to the colour the image ends up with.
    EXPECT_NEAR(image->effectiveColor().a, 0.5f, 1e-6f);

    // Listeners by id; code can press an interactable button.
    button->interactable = true;
    // Calls the listeners at once, with no frame stepped and no pointer involved. Once the
    // listener is removed, the same call leaves the count at 2.
    button->Press();
    EXPECT_EQ(clicks, 2);
    button->onClick.RemoveListener(id);
    button->Press();
    EXPECT_EQ(clicks, 2);
}
