/*
 * Plays finger input into a running level and checks what the camera, the pieces and the reported
 * clicks do. A press on empty space pans, a press on a piece picks it up, two fingers zoom, and
 * the ending turns input off. The camera's position and size decide where a world point lies on
 * the screen, so tests that change them do so before they work out screen points. Tables of cases
 * share one level, which is why the loops set the camera or clear the records again at the top.
 */
#include <string>
#include <vector>

#include "PlayRoomFixture.h"
#include "support/MathAsserts.h"

namespace th::test {
namespace {

// Input over the test level: the camera looks straight down, the screen's x is the world's x and its
// y the world's z; at size 5 the room is seen whole (the widest zoom).
class LevelControllerTest : public PlayRoomFixture {
protected:
    void SetUp() override {
        PlayRoomFixture::SetUp();
        Open();
        camera = MainCamera();
    }
    // Input is reset before the level goes, so a finger still down, as after a failed ASSERT
    // between press and lift, does not reach into the next test.
    void TearDown() override {
        InputInjector::Reset();
        PlayRoomFixture::TearDown();
    }
    Vector3 CameraAt() const { return camera->transform()->localPosition(); }
    // World units per pixel at the camera's size now.
    float PerPixel() const { return 2.0f * camera->orthographicSize / 960.0f; }
    Vector2 ChairOnScreen() const {
        return OnScreen(Get("Chair")->transform()->position() + Vector3(0, 0.2f, 0));
    }

    Camera* camera = nullptr;
};

TEST_F(LevelControllerTest, APressOnEmptyRoomSpacePansAgainstTheFingerWithinWhatTheZoomAllows) {
    struct Case {
        const char* name;
        float size;
        Vector2 from, to;
        Vector3 expected;  // in units of PerPixel, before the pan range
        bool clamped;
    };
    // At size 4 a pixel is 2 * 4 / 960 = 0.00833 units, so the 20 and 30 pixels of the first row
    // move the view by 0.167 and 0.25, within the range of 0.5. The 200 pixels of the second would
    // be 1.67 and are held at 0.5.
    const Case cases[] = {
        {"zoomed in: the view follows the finger", 4.0f, {270, 300}, {290, 330}, {-20, -30, 0}, false},
        {"zoomed in, far: held inside the pan range", 4.0f, {270, 300}, {470, 300}, {0, 0, 0}, true},
        {"the widest zoom: no pan", 5.0f, {270, 300}, {290, 330}, {0, 0, 0}, false},
        {"a press on a UI collider: no pan", 4.0f, {0, 0}, {20, 30}, {0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->transform()->SetLocalPosition(Vector3::zero());
        camera->orthographicSize = c.size;
        Vector2 from = c.from;
        Vector2 to = c.to;
        // This row is recognised by its name, so renaming it needs a change here too. Its press
        // point is worked out from the world, after the camera is set, and its second point is an
        // offset from the first.
        if (std::string(c.name).find("UI collider") != std::string::npos) {
            from = OnScreen({-2, 10, 4});
            to = from + c.to;
        }
        Press(from);
        MoveTo(to);
        Lift(to);
        // The range shrinks as the view widens: (5 - 4) * 0.5 = 0.5 at size 4 and 0 at size 5,
        // where the whole room is already in view.
        const float maxX = (5.0f - c.size) * 0.5f;
        if (c.clamped) {
            ExpectNear(CameraAt(), {-maxX, 0, 0}, 1e-5f);
        } else {
            ExpectNear(CameraAt(), c.expected * PerPixel(), 1e-5f);
        }
        EXPECT_EQ(level->CurrentRaycastobj.get(), nullptr);
        EXPECT_FALSE(level->isDragCamera);
    }
    EXPECT_TRUE(clicks.empty());
}

TEST_F(LevelControllerTest, APieceHeldAtAScreenEdgeScrollsTheCamera) {
    struct Case {
        const char* name;
        Vector2 finger;
        Vector3 perFrame;
    };
    const Case cases[] = {
        {"bottom left", {50, 50}, {-0.1f, -0.1f, 0}},
        {"top right", {500, 920}, {0.1f, 0.1f, 0}},
        {"left, middle height", {100, 480}, {-0.1f, 0, 0}},
        {"the centre", {270, 480}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->transform()->SetLocalPosition(Vector3::zero());
        camera->orthographicSize = 3.0f;  // zoomed in: room to scroll
        Press(ChairOnScreen());
        ASSERT_EQ(level->CurrentRaycastobj.get(), Get("Chair"));
        // The finger rests on the chair meanwhile. That spot must lie away from the edges, or the
        // camera would scroll during the wait and spoil the exact steps below.
        Frames(12);  // the glide-in
        MoveTo(c.finger);
        // MoveTo lets a frame pass itself, so one step is already due here.
        ExpectNear(CameraAt(), c.perFrame, 1e-5f);
        Frames(1);  // still held there: one more step
        ExpectNear(CameraAt(), c.perFrame * 2.0f, 1e-5f);
        Lift(c.finger);
        EXPECT_EQ(level->CurrentRaycastobj.get(), nullptr);
    }
}

TEST_F(LevelControllerTest, APinchZoomsButNeverPastItsLimits) {
    struct Case {
        const char* name;
        float start;
        std::vector<float> apart;  // finger distances, the first one at the touch
        float expected;
    };
    // One zoom step divides the size by 1 + 0.1 * change in pixels / 60. Closing by 100 pixels
    // gives 4 / 0.833 = 4.8, opening by 100 gives 4 / 1.167 = 3.43.
    const float out = 4.0f / (1.0f - 0.1f * 100.0f / 60.0f);
    const float in = 4.0f / (1.0f + 0.1f * 100.0f / 60.0f);
    // The first distance is just the starting point and zooms nothing. In the long rows the second
    // step would pass the limit: 4.8 / 0.833 = 5.76 is held at 5, and 3.43 / 1.167 = 2.94 at 3.
    const Case cases[] = {
        {"closing the fingers zooms out", 4.0f, {400, 300}, out},
        {"never wider than the start", 4.0f, {400, 300, 200, 100}, 5.0f},
        {"opening them zooms in", 4.0f, {300, 400}, in},
        {"never closer than the least size", 4.0f, {100, 200, 300, 400, 500}, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->transform()->SetLocalPosition(Vector3::zero());
        camera->orthographicSize = c.start;
        const Vector2 middle(270, 480);
        // Both fingers change before the frame runs, so the level sees them as a pair, and they
        // stay even about the middle, so the distance alone changes.
        auto place = [&](float d, bool first) {
            Vector2 a = middle - Vector2(d / 2, 0), b = middle + Vector2(d / 2, 0);
            if (first) {
                InputInjector::TouchDown(0, a);
                InputInjector::TouchDown(1, b);
            } else {
                InputInjector::TouchMove(0, a);
                InputInjector::TouchMove(1, b);
            }
            Frames(1);
        };
        for (size_t i = 0; i < c.apart.size(); ++i)
            place(c.apart[i], i == 0);
        EXPECT_NEAR(camera->orthographicSize, c.expected, 1e-4f);
        EXPECT_TRUE(level->isPinching);
        InputInjector::TouchUp(0, middle);
        InputInjector::TouchUp(1, middle);
        Frames(1);
        EXPECT_FALSE(level->isPinching);
        EXPECT_FALSE(level->isDragCamera);
        EXPECT_EQ(CameraAt().z, 0.0f);
    }
}

TEST_F(LevelControllerTest, ATapReportsThePieceAndAMaskGuideKeepsItInPlace) {
    struct Case {
        const char* name;
        bool masked;
    };
    const Case cases[] = {{"a tap", false}, {"a tap while a mask guide shows", true}};
    BaseFunitureRayCast* chair = Get("Chair");
    const Vector3 pose = chair->transform()->position();
    const Vector2 at = ChairOnScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks.clear();
        sounds.clear();
        // The flag is copied into the query, because the table of cases is gone once the test body
        // ends, before TearDown runs.
        LevelServices::SetMaskGuideQuery([masked = c.masked] { return masked; });
        Press(at);
        if (c.masked) {
            ExpectNear(chair->transform()->position(), pose, 1e-6f);  // never lifted
            EXPECT_TRUE(sounds.empty());
        }
        Lift(at);
        EXPECT_EQ(clicks, (std::vector<std::string>{"Chair"}));
        ExpectNear(chair->transform()->position(), pose, 1e-6f);
        EXPECT_EQ(chair->Message.FunitureState, FunitureState::Active);
    }
}

TEST_F(LevelControllerTest, APieceDraggedByTheFingerLandsUnderTheDragPointBesideIt) {
    BaseFunitureRayCast* chair = Get("Chair");
    ObjType* floor = Get<ObjType>("Floor");
    const Vector2 target = OnScreen({-1.5f, 0, -2.0f});
    // The drag ray passes 300 px up and right on the 1920-pixel-high reference screen: 150 px on
    // this 960-pixel-high one.
    const Vector2 finger = target - Vector2(150, 150);
    Press(ChairOnScreen());
    Frames(12);
    MoveTo(finger + Vector2(1, 0));
    // The last move is a single pixel. Even at size 3 that is 0.00625 units, more than the
    // tolerance below, so a piece left at the previous point would fail.
    MoveTo(finger);
    Lift(finger);
    EXPECT_EQ(chair->CurrentPutObj(), floor);
    ExpectNear(chair->transform()->position(), {-1.5f, 0, -2.0f}, 1e-3f);
    EXPECT_EQ(chair->Message.ParentId, floor->ObjTypeId);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Chair"}));
}

TEST_F(LevelControllerTest, TheEndingMovesTheCameraBackAndWideAndStopsInput) {
    camera->transform()->SetLocalPosition({0.3f, -0.2f, 0});
    camera->orthographicSize = 4.0f;
    level->BackInit();
    EXPECT_FALSE(level->enabled());
    EXPECT_FALSE(hud->gameObject()->activeSelf());
    EXPECT_FALSE(GameObject::Find("Paint"));  // the brushes go with the HUD
    // The camera moves on although the level is already disabled. 0.3 s are 18 frames, which
    // leaves two to spare.
    Frames(20);                               // 0.3 s
    ExpectNear(CameraAt(), {0, 0, 0}, 1e-5f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 8.0f);

    BaseFunitureRayCast* chair = Get("Chair");
    const Vector3 pose = chair->transform()->position();
    // The chair's screen point is taken at the new size 8, so the press does meet the chair and
    // would pick it up if input still ran.
    Press(ChairOnScreen());
    MoveTo({100, 100});
    Lift({100, 100});
    ExpectNear(chair->transform()->position(), pose, 1e-6f);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(level->CurrentRaycastobj.get(), nullptr);
}

TEST_F(LevelControllerTest, TheGuideArrowGoesFromItsStartToTheEndsPlaceCollider) {
    GameObject* arrow = GameObject::Create("Arrow");
    GameObject* end = GameObject::Create("End", arrow->transform());
    (void)end;
    struct Case {
        const char* name;
        std::string start, finish;
        bool placed;
        std::string error;
        Vector3 target;
    };
    // The floor's target matches a +z plane from SidePlanes at its default height 1 and thickness
    // 0.1, for a top at y = 0 reaching to z = 5: y = 1 / 2, z = 5 + 0.1 / 2. In the third row both
    // names are missing and the end alone is reported, so the end is looked up first.
    const Case cases[] = {
        {"onto a surface", "Chair", "Floor", true, "", {0, 0.5f, 5.05f}},  // its last side plane
        {"onto an object", "Chair", "Bin", true, "", {0, 0, 0}},
        {"a missing end", "Nowhere", "Elsewhere", false, "未找到拖动引导终点Elsewhere", {}},
        {"a missing start", "Nowhere", "Floor", false, "未找到引导拖动起点Nowhere", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs.Clear();
        EXPECT_EQ(level->AddGuideLine(c.start, c.finish, arrow), c.placed);
        if (!c.placed) {
            EXPECT_EQ(logs.messages(LogLevel::Error), (std::vector<std::string>{c.error}));
            continue;
        }
        ExpectNear(arrow->transform()->position(), Get("Chair")->transform()->position(), 1e-6f);
        // End is a child of the arrow, so its world position is right only if it still holds after
        // the arrow has moved to the chair.
        ExpectNear(arrow->transform()->Find("End")->position(), c.target, 1e-5f);
    }
}

}  // namespace
}  // namespace th::test
