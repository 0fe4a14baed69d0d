/*
 * Checks scrolling and automatic layout by comparing positions and rectangles with values worked
 * out by hand. The scroll tests share one view and content built by MakeScrollView, then move the
 * content through normalized positions or through injected touches that a following frame handles.
 * The layout tests build their own parent, add a group and children with preferred sizes, force a
 * rebuild and read each child's rectangle in the parent's space. The last test joins both halves:
 * a fitted column sets the content height that the scroll range depends on.
 */
#include <vector>

#include "UiFixture.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace th;

namespace {

class ScrollAndLayoutTest : public test::UiFixture {
protected:
    // A 200x300 view in the middle of the screen with a 200x900 content anchored to its top.
    void MakeScrollView(ScrollRect::MovementType movement) {
        Canvas* canvas = MakeOverlayCanvas();
        view = MakeRect("Map", canvas->transform(), {}, {200, 300});
        view->gameObject()->AddComponent<Image>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = MakeRect("Content", view);
        // Anchored along the view's top edge, the content takes the view's width of 200 plus a
        // size delta of 0. With the pivot also at the top, anchoredPosition.y is how far the
        // content has been scrolled up: 0 shows its top and 900 - 300 = 600 its bottom.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 900});
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;
        scroll->horizontal = false;
        scroll->movementType = movement;
        // Without inertia the content rests where a drag leaves it, so positions can be checked
        // exactly. The fling test turns it back on.
        scroll->inertia = false;
    }
    // The rectangle starts at 10x10, unlike the preferred sizes, so a result shows which axes the
    // group controls: a controlled axis takes the preferred size or a share of the space, the
    // other stays at 10.
    static RectTransform* Child(Transform* parent, float preferredW, float preferredH) {
        RectTransform* rt = MakeRect("Item", parent, {}, {10, 10});
        auto* e = rt->gameObject()->AddComponent<LayoutElement>();
        e->SetPreferredWidth(preferredW);
        e->SetPreferredHeight(preferredH);
        return rt;
    }
    // A child's rectangle in its parent's space.
    static Rect InParent(const RectTransform* child) {
        // rect() is relative to the child's pivot and localPosition() places that pivot in the
        // parent, so their sum is the rectangle in parent space. Rotation and scale are ignored,
        // so this holds only for children that have neither.
        Rect r = child->rect();
        Vector3 p = child->localPosition();
        return {r.x + p.x, r.y + p.y, r.width, r.height};
    }

    // These stay null until MakeScrollView runs; tests that build their own layout parent must not
    // use them.
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

}  // namespace

TEST_F(ScrollAndLayoutTest, NormalizedPositionMapsToContentAndClamps) {
    MakeScrollView(ScrollRect::MovementType::Clamped);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);  // top edges aligned
    struct Case {
        float set, contentY, readBack;
    };
    // The content's y is (1 - position) * 600, so 0.25 gives 450. Inputs outside 0..1 are clamped:
    // 1.5 acts as 1 and gives y 0, -1 acts as 0 and gives 600.
    for (Case c : {Case{0.0f, 600, 0.0f},
                   {0.25f, 450, 0.25f},
                   {1.5f, 0, 1.0f},
                   {-1.0f, 600, 0.0f},
                   {0.75f, 150, 0.75f}}) {
        scroll->SetVerticalNormalizedPosition(c.set);
        EXPECT_NEAR(content->anchoredPosition().y, c.contentY, 1e-3f) << c.set;
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.readBack, 1e-5f) << c.set;
    }
    // The horizontal axis has nothing hidden and does not move.
    scroll->SetHorizontalNormalizedPosition(0.3f);
    EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-4f);

    // Without clamping the same formula runs past the end: (1 - 2) * 600 = -600.
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    scroll->SetVerticalNormalizedPosition(2.0f);
    EXPECT_NEAR(content->anchoredPosition().y, -600, 1e-3f);
}

TEST_F(ScrollAndLayoutTest, DraggingMovesTheContentWithinItsBounds) {
    MakeEventSystem();
    MakeScrollView(ScrollRect::MovementType::Clamped);
    std::vector<float> reported;
    // The listener holds a reference to the local vector, so the scroll view must not report
    // changes after this test body ends.
    scroll->onValueChanged.AddListener([&](Vector2 v) { reported.push_back(v.y); });
    Frames(1);

    // Up by 150 pixels: the content follows the finger.
    InputInjector::TouchDown(0, {270, 480});
    Frames(1);
    // The first move, to 500, only starts the drag, and the content is measured from there: 630 -
    // 500 = 130, not the full 150 from the touch point.
    for (float y : {500.0f, 560.0f, 630.0f}) {
        InputInjector::TouchMove(0, {270, y});
        Frames(1);
    }
    EXPECT_TRUE(scroll->isDragging());
    EXPECT_NEAR(content->anchoredPosition().y, 130, 1e-3f);  // from the drag start, past the threshold
    // Down past the top: clamped at the top.
    InputInjector::TouchMove(0, {270, 200});
    Frames(1);
    // The finger is now 300 below the drag start, which unclamped would put the content at -300.
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
    InputInjector::TouchUp(0, {270, 200});
    Frames(1);
    EXPECT_FALSE(scroll->isDragging());
    ASSERT_FALSE(reported.empty());
    EXPECT_FLOAT_EQ(reported.back(), 1.0f);

    // Elastic: the content overshoots less than the finger and springs back after the release.
    scroll->movementType = ScrollRect::MovementType::Elastic;
    InputInjector::TouchDown(0, {270, 480});
    Frames(1);
    // This small move starts the drag at 470, so the next one, to 380, is a pull of 90 pixels. The
    // content must move down by less than that.
    InputInjector::TouchMove(0, {270, 470});
    Frames(1);
    InputInjector::TouchMove(0, {270, 380});
    Frames(1);
    float over = content->anchoredPosition().y;
    EXPECT_LT(over, 0.0f);
    EXPECT_GT(over, -90.0f);
    InputInjector::TouchUp(0, {270, 380});
    // The spring needs many frames to settle, and the check after it allows half a unit of
    // remaining offset.
    Frames(60);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
}

TEST_F(ScrollAndLayoutTest, InertiaCarriesTheContentAfterAFling) {
    MakeEventSystem();
    MakeScrollView(ScrollRect::MovementType::Clamped);
    scroll->inertia = true;
    // Starting halfway, at y 300, leaves 300 units of travel upward, so the fling has room to go
    // on after the release.
    scroll->SetVerticalNormalizedPosition(0.5f);
    InputInjector::TouchDown(0, {270, 400});
    Frames(1);
    for (int i = 1; i <= 4; ++i) {
        // One equal step per frame gives the drag a steady upward speed for the release to carry
        // on.
        InputInjector::TouchMove(0, {270, 400 + 20.0f * static_cast<float>(i)});
        Frames(1);
    }
    InputInjector::TouchUp(0, {270, 480});
    Frames(1);
    float released = content->anchoredPosition().y;
    EXPECT_GT(scroll->velocity().y, 0.0f);
    Frames(5);
    float later = content->anchoredPosition().y;
    EXPECT_GT(later, released);  // still moving up
    Frames(300);
    EXPECT_EQ(scroll->velocity(), Vector2::zero());  // slowed to a stop, or stopped at the bottom
    // 600 is the bottom of the range, which inertia must not pass in clamped mode.
    EXPECT_LE(content->anchoredPosition().y, 600.0f + 1e-3f);
}

// A button inside a scroll view: a drag scrolls and cancels the button's click; a tap clicks.
TEST_F(ScrollAndLayoutTest, DragOnAButtonScrollsInsteadOfClicking) {
    MakeEventSystem();
    MakeScrollView(ScrollRect::MovementType::Clamped);
    Button* entrance = MakeButton("Entrance", content, {}, {100, 100});
    // The content's top is at screen y 630, so a button anchored there and 150 lower is centred on
    // 480 and covers 430 to 530.
    entrance->GetComponent<Image>()->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    entrance->GetComponent<Image>()->rectTransform()->SetAnchoredPosition(
        {0, -150});  // in the middle of the view
    int clicks = 0;
    entrance->onClick.AddListener([&] { ++clicks; });
    Frames(1);
    Vector2 onButton{270, 480};
    InputInjector::TouchDown(0, onButton);
    Frames(1);
    EXPECT_EQ(entrance->currentSelectionState(), Selectable::SelectionState::Pressed);
    InputInjector::TouchMove(0, onButton + Vector2(0, 40));  // the drag starts here
    Frames(1);
    // At 520 the finger is still over the button, so the press was lost to the drag and not by
    // leaving the button.
    EXPECT_FALSE(entrance->isPointerDown());  // the drag took the press
    InputInjector::TouchMove(0, onButton + Vector2(0, 70));
    Frames(1);
    InputInjector::TouchUp(0, onButton + Vector2(0, 70));
    Frames(1);
    // The content has moved up 30, so the button covers 460 to 560 and the release at 550 was on
    // it. Only the cancelled press prevents a click.
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content->anchoredPosition().y, 30, 1e-3f);
    // The button's centre has moved with the content to 510, so the tap is aimed there.
    Tap(onButton + Vector2(0, 30));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollAndLayoutTest, VerticalGroupPlacesChildren) {
    Canvas* canvas = MakeOverlayCanvas();
    RectTransform* list = MakeRect("List", canvas->transform(), {}, {200, 300});
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    // The expected rectangles show the order left, right, top, bottom: 10 at each side, 20 above
    // and 5 below.
    group->padding = {10, 10, 20, 5};
    group->spacing = 5;
    group->childForceExpandHeight = false;
    RectTransform* a = Child(list, 50, 30);
    RectTransform* b = Child(list, 80, 50);
    RectTransform* hidden = Child(list, 50, 70);
    hidden->gameObject()->SetActive(false);
    // The inactive child takes no room and no spacing, so the preferred height below is 110
    // without its 70.
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);

    // Full inner width; stacked from the top padding down.
    ExpectRect(InParent(a), -90, 150 - 20 - 30, 180, 30);
    ExpectRect(InParent(b), -90, 150 - 55 - 50, 180, 50);
    EXPECT_FLOAT_EQ(group->preferredHeight(), 20 + 30 + 5 + 50 + 5);

    // Without expansion the block packs to the alignment; without size control children keep
    // their sizes.
    group->childAlignment = TextAnchor::MiddleCenter;
    group->childControlWidth = false;
    group->childForceExpandWidth = false;
    // Only the width is changed here, since the group still controls the height. Centred widths of
    // 40 and 80 then start at -20 and -40.
    a->SetSizeDelta({40, a->sizeDelta().y});
    b->SetSizeDelta({80, b->sizeDelta().y});
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    // Of the 300 units 110 are used, and half of the remaining 190 goes above the block: 150 - (20
    // + 95) = 35.
    float top = 150 - (20 + (300 - 110) * 0.5f);
    ExpectRect(InParent(a), -20, top - 30, 40, 30);
    ExpectRect(InParent(b), -40, top - 35 - 50, 80, 50);

    // Layout also runs by itself every frame: a child switched on joins the column.
    hidden->gameObject()->SetActive(true);
    Frames(1);
    // The third child adds 70 plus a spacing of 5, so 185 units are used and the top moves to 150
    // - (20 + 57.5) = 72.5. Its bottom is 30 + 5 + 50 + 5 + 70 = 160 below that, and its width is
    // still the initial 10.
    top = 150 - (20 + (300 - 185) * 0.5f);
    ExpectRect(InParent(a), -20, top - 30, 40, 30);
    ExpectRect(InParent(hidden), -5, top - 160, 10, 70);
}

TEST_F(ScrollAndLayoutTest, HorizontalGroupSharesFlexibleSpace) {
    Canvas* canvas = MakeOverlayCanvas();
    RectTransform* bar = MakeRect("Bar", canvas->transform(), {}, {300, 50});
    auto* group = bar->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->childForceExpandWidth = false;
    group->spacing = 10;
    RectTransform* icon = Child(bar, 40, 20);
    RectTransform* fill = Child(bar, 60, 20);
    // Preferred widths and spacing take 110 of 300, and the other 190 goes to the only flexible
    // child, 60 + 190 = 250. The icon keeps its 40 because forced expansion is off.
    fill->GetComponent<LayoutElement>()->SetFlexibleWidth(1);
    LayoutRebuilder::ForceRebuildLayoutImmediate(bar);
    // 300 - 40 - 10 = 250 for the flexible child; heights fill the bar (force expand height).
    ExpectRect(InParent(icon), -150, -25, 40, 50);
    ExpectRect(InParent(fill), -100, -25, 250, 50);
}

TEST_F(ScrollAndLayoutTest, GridFillsCellsFromItsStartCorner) {
    Canvas* canvas = MakeOverlayCanvas();
    RectTransform* tray = MakeRect("Tray", canvas->transform(), {}, {300, 200});
    // With the pivot at the top-left, the tray's local origin is that corner: x grows to the right
    // and rows have negative y.
    tray->SetPivot({0, 1});
    auto* grid = tray->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {50, 40};
    grid->spacing = {10, 5};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    std::vector<RectTransform*> cards;
    for (int i = 0; i < 5; ++i)
        cards.push_back(MakeRect("Card", tray));
    LayoutRebuilder::ForceRebuildLayoutImmediate(tray);
    // Rows of two from the top-left: (0,0) (1,0) / (0,1) (1,1) / (0,2).
    ExpectRect(InParent(cards[0]), 0, -40, 50, 40);
    ExpectRect(InParent(cards[1]), 60, -40, 50, 40);
    // The second row's bottom lies one cell, one gap and another cell down: 40 + 5 + 40 = 85. The
    // third adds 45 more, giving 130.
    ExpectRect(InParent(cards[2]), 0, -85, 50, 40);
    ExpectRect(InParent(cards[4]), 0, -130, 50, 40);
    EXPECT_FLOAT_EQ(grid->preferredHeight(), 3 * 40 + 2 * 5);

    grid->startCorner = GridLayoutGroup::Corner::UpperRight;
    LayoutRebuilder::ForceRebuildLayoutImmediate(tray);
    // The columns swap inside the block of two, 50 + 10 + 50 = 110 wide. The block itself stays at
    // the tray's left, so the first card is at x 60 and not at the tray's right edge of 300.
    ExpectRect(InParent(cards[0]), 60, -40, 50, 40);
    ExpectRect(InParent(cards[1]), 0, -40, 50, 40);
}

// The map's scroll content: a column sized to its children, so the scroll view knows its extent.
TEST_F(ScrollAndLayoutTest, ContentSizeFitterSizesAColumnToItsChildren) {
    MakeScrollView(ScrollRect::MovementType::Clamped);
    auto* column = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->spacing = 10;
    column->childForceExpandHeight = false;
    auto* fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
    // The fitter replaces the 900 height set by MakeScrollView with the column's preferred height.
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 4; ++i)
        Child(content, 100, 100);
    LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    EXPECT_FLOAT_EQ(content->rect().height, 4 * 100 + 3 * 10);
    scroll->SetVerticalNormalizedPosition(0);
    // The scroll range follows the fitted height: 430 of content in a 300 view hides 130, so
    // position 0 puts the content there.
    EXPECT_NEAR(content->anchoredPosition().y, 430 - 300, 1e-3f);
}
