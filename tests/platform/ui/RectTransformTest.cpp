#include <cmath>

#include "UiFixture.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Screen.h"
#include "platform/ui/CanvasScaler.h"
#include "support/MathAsserts.h"

using namespace th;

namespace {

class RectTransformTest : public test::UiFixture {};

void ExpectNear2(Vector2 a, Vector2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

}  // namespace

// A panel made for 540x960 on two phones: the scaler's match blends width and height ratios on a log
// scale, and anchored elements follow the screen's corners and edges in pixels.
TEST_F(RectTransformTest, ReferenceResolutionLayoutOnTwoScreens) {
    struct Case {
        int w, h;
        float match;
        float scale;  // expected pixels per canvas unit
    };
    const float wide = std::sqrt((1200.0f / 540.0f) * (1600.0f / 960.0f));
    const Case cases[] = {
        {1080, 1920, 0.0f, 2.0f}, {1080, 1920, 0.5f, 2.0f},
        {1080, 1920, 1.0f, 2.0f}, {1200, 1600, 0.0f, 1200.0f / 540.0f},
        {1200, 1600, 0.5f, wide}, {1200, 1600, 1.0f, 1600.0f / 960.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
        Engine::Reset();
        Screen::SetResolution(c.w, c.h);
        Canvas* canvas = MakeOverlayCanvas();
        auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {540, 960};
        scaler->matchWidthOrHeight = c.match;

        // A badge in the top-right corner, 10 and 20 units in from the edges.
        RectTransform* badge = MakeRect("Badge", canvas->transform(), {-10, -20}, {100, 50});
        badge->SetAnchors({1, 1}, {1, 1});
        badge->SetPivot({1, 1});
        badge->SetAnchoredPosition({-10, -20});
        // A bar across the bottom half, inset 5 units left and right.
        RectTransform* bar = MakeRect("Bar", canvas->transform());
        bar->SetAnchors({0, 0}, {1, 0.5f});
        bar->SetOffsetMin({5, 0});
        bar->SetOffsetMax({-5, 0});
        Frames(1);

        EXPECT_NEAR(canvas->scaleFactor, c.scale, 1e-4f);
        float s = c.scale, w = static_cast<float>(c.w), h = static_cast<float>(c.h);
        EXPECT_NEAR(canvas->rectTransform()->rect().width, w / s, 1e-2f);
        Vector3 corners[4];
        badge->GetWorldCorners(corners);
        test::ExpectNear(corners[2], {w - 10 * s, h - 20 * s, 0}, 1e-2f);
        test::ExpectNear(corners[0], {w - 110 * s, h - 70 * s, 0}, 1e-2f);
        // The transform's pose is the layout: the badge's pivot is its top-right corner.
        test::ExpectNear(badge->position(), corners[2], 1e-2f);
        bar->GetWorldCorners(corners);
        test::ExpectNear(corners[0], {5 * s, 0, 0}, 1e-2f);
        test::ExpectNear(corners[2], {w - 5 * s, h * 0.5f, 0}, 1e-2f);
    }
}

TEST_F(RectTransformTest, AnchorsPivotAndSizeDrivenByTheParent) {
    Canvas* canvas = MakeOverlayCanvas();
    RectTransform* panel = MakeRect("Panel", canvas->transform(), {0, 0}, {400, 300});
    RectTransform* child = MakeRect("Child", panel);
    child->SetAnchors({0, 0}, {1, 1});
    child->SetOffsetMin({10, 20});
    child->SetOffsetMax({-30, -40});
    EXPECT_EQ(child->rect().size(), Vector2(360, 240));
    ExpectNear2(child->sizeDelta(), {-40, -60});
    ExpectNear2(child->anchoredPosition(), {-10, -10});

    // Growing the parent keeps the child's offsets: it stretches with it.
    panel->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 600);
    EXPECT_EQ(child->rect().size(), Vector2(560, 240));
    ExpectNear2(child->offsetMin(), {10, 20});
    ExpectNear2(child->offsetMax(), {-30, -40});
    Vector3 corners[4];
    child->GetWorldCorners(corners);
    test::ExpectNear(corners[0], {270 - 300 + 10, 480 - 150 + 20, 0});

    // Moving the parent's pivot moves its rectangle, not the child's place on screen relative to it.
    panel->SetPivot({0, 0});
    Rect pr = panel->rect();
    EXPECT_EQ(pr.position(), Vector2(0, 0));
    child->GetWorldCorners(corners);
    Vector3 panelCorner = panel->worldCorners()[0];
    test::ExpectNear(corners[0], panelCorner + Vector3(10, 20, 0));

    // A corner-anchored child follows the corner as the parent resizes.
    RectTransform* pin = MakeRect("Pin", panel, {}, {20, 20});
    pin->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 5, 20);
    pin->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 5, 20);
    Vector3 before = pin->worldCorners()[2];
    panel->SetSizeDelta({700, 350});
    Vector3 after = pin->worldCorners()[2];
    test::ExpectNear(after - before, {100, 50, 0});
    test::ExpectNear(after, panel->worldCorners()[2] - Vector3(5, 5, 0));

    // Setting the local position moves the element; anchoredPosition reads it back.
    child->SetLocalPosition(child->localPosition() + Vector3(7, 0, 0));
    ExpectNear2(child->offsetMin(), {17, 20});
}

TEST_F(RectTransformTest, ReparentingKeepsAnchoredPositionOrWorldPose) {
    Canvas* canvas = MakeOverlayCanvas();
    RectTransform* left = MakeRect("Left", canvas->transform(), {-100, 0}, {200, 400});
    RectTransform* right = MakeRect("Right", canvas->transform(), {150, 0}, {100, 200});
    RectTransform* item = MakeRect("Item", left, {}, {40, 40});
    item->SetAnchors({0, 1}, {0, 1});
    item->SetAnchoredPosition({30, -30});

    // Without world position: same place relative to the new parent's top-left corner.
    item->SetParent(right, false);
    ExpectNear2(item->anchoredPosition(), {30, -30});
    test::ExpectNear(item->position(), right->worldCorners()[1] + Vector3(30, -30, 0));

    // With world position: stays where it is on screen.
    Vector3 world = item->position();
    item->SetParent(left, true);
    test::ExpectNear(item->position(), world);

    // A prefab copy placed under another parent keeps its anchored layout.
    GameObject* copy = Instantiate(item->gameObject(), right, false);
    auto* copyRect = dynamic_cast<RectTransform*>(copy->transform());
    ASSERT_NE(copyRect, nullptr);
    ExpectNear2(copyRect->anchoredPosition(), item->anchoredPosition());
    EXPECT_EQ(copyRect->anchorMin(), Vector2(0, 1));
    EXPECT_EQ(copyRect->rect().size(), Vector2(40, 40));
}
