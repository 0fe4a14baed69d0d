#include "GlFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ProceduralSprites.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace th;

namespace {

// Overlay canvases on a plain blue camera; canvas units are screen pixels.
class UiRenderTest : public test::GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped()) return;
        GameObject* camGo = GameObject::Create("Camera");
        Camera* cam = camGo->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = {0.1f, 0.2f, 0.6f, 1.0f};
        canvas_ = GameObject::Create("Canvas")->AddComponent<Canvas>();
    }
    // A centre-anchored rectangle with its centre `position` from the screen centre.
    template <class T>
    T* Make(const char* name, Vector2 position, Vector2 size, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent ? parent : canvas_->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return go->AddComponent<T>();
    }
    Canvas* canvas_ = nullptr;
};

// Pixel of the screen at an offset from its centre.
Color Centre(const Texture2D& image, int dx, int dy) {
    return image.GetPixel(270 + dx, 480 + dy);
}

}  // namespace

TEST_F(UiRenderTest, ImagesDrawWithFillAndGroupAlpha) {
    Image* plain = Make<Image>("Plain", {-150, 300}, {100, 100});
    plain->color = Color::red();
    Image* bar = Make<Image>("Bar", {0, 100}, {400, 40});
    bar->color = Color::green();
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->SetFillAmount(0.25f);
    Image* pie = Make<Image>("Pie", {0, -150}, {200, 200});
    pie->color = Color::white();
    pie->type = Image::Type::Filled;
    pie->fillMethod = Image::FillMethod::Radial360;
    pie->fillOrigin = static_cast<int>(Image::Origin360::Top);
    pie->SetFillAmount(0.25f);  // clockwise from the top: the upper-right quarter
    Image* faded = Make<Image>("Faded", {150, 300}, {100, 100});
    faded->color = Color::white();
    faded->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Frames(1);
    Texture2D image = Frame();
    WritePng(image, "ui_images");
    test::ExpectNotBlank(image);

    test::ExpectColorNear(Centre(image, -150, 300), Color::red(), 0.01f);
    // A quarter of the bar from its left end is filled, the rest shows the backdrop.
    test::ExpectColorNear(Centre(image, -180, 100), Color::green(), 0.01f);
    test::ExpectColorNear(Centre(image, 0, 100), {0.1f, 0.2f, 0.6f, 1}, 0.01f);
    test::ExpectColorNear(Centre(image, 50, -100), Color::white(), 0.01f);
    test::ExpectColorNear(Centre(image, -50, -100), {0.1f, 0.2f, 0.6f, 1}, 0.01f);
    test::ExpectColorNear(Centre(image, 50, -200), {0.1f, 0.2f, 0.6f, 1}, 0.01f);
    // Half-transparent white over the blue backdrop.
    test::ExpectColorNear(Centre(image, 150, 300), {0.55f, 0.6f, 0.8f, 1}, 0.02f);
}

TEST_F(UiRenderTest, SlicedPanelKeepsItsCornersAndTextDrawsGlyphs) {
    Image* panel = Make<Image>("Panel", {0, 0}, {460, 300});
    panel->sprite = ProceduralSprites::Get("panel", 96);
    panel->type = Image::Type::Sliced;
    Text* label = Make<Text>("Label", {0, 40}, {420, 80}, panel->transform());
    label->text = "Tidy Haven";
    label->font = "display";
    label->fontSize = 48;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = Color::FromBytes(0x5B, 0x3A, 0x29);
    Text* empty = Make<Text>("Empty", {0, -60}, {420, 60}, panel->transform());
    empty->text = "   ";
    Frames(1);
    Texture2D image = Frame();
    WritePng(image, "ui_text");
    test::ExpectNotBlank(image);

    // The panel's cream centre, and its rounded corner leaves the backdrop in the very corner.
    Color cream = Centre(image, 0, -100);
    EXPECT_GT(cream.r, 0.9f);
    EXPECT_GT(cream.g, 0.85f);
    test::ExpectColorNear(Centre(image, -229, 149), {0.1f, 0.2f, 0.6f, 1}, 0.05f);
    // Glyphs: the label's band holds text-coloured pixels and cream ones, with anti-aliased edges
    // between; the blank label's band is all cream.
    int ink = 0, paper = 0, edge = 0;
    for (int y = 485; y < 555; ++y) {
        for (int x = 70; x < 470; ++x) {
            Color c = image.GetPixel(x, y);
            if (c.r < 0.45f) {
                ++ink;
            } else if (c.r > 0.9f) {
                ++paper;
            } else {
                ++edge;
            }
        }
    }
    EXPECT_GT(ink, 800);
    EXPECT_GT(paper, 4000);
    EXPECT_GT(edge, 200);
    for (int x = 100; x < 440; x += 7)
        EXPECT_GT(image.GetPixel(x, 420).r, 0.9f) << x;
}

TEST_F(UiRenderTest, TextShowsItsColourOverTheGlyphShapesOnly) {
    // A large red "O": its ring shows the text colour at full strength, its hole and the box around
    // it the backdrop. Glyphs drawn as boxes, black or untinted would not.
    Text* o = Make<Text>("O", {0, 0}, {520, 420});
    o->text = "O";
    o->fontSize = 300;
    o->alignment = TextAnchor::MiddleCenter;
    o->color = Color::red();
    Frames(1);
    Texture2D image = Frame();
    WritePng(image, "ui_text_colour");
    const Color backdrop{0.1f, 0.2f, 0.6f, 1};
    for (int y : {440, 480, 520}) {
        std::string runs;
        for (int x = 0; x < 540; ++x) {
            Color c = image.GetPixel(x, y);
            char kind = 0;
            if (c.r > 0.95f && c.g < 0.05f && c.b < 0.05f) kind = 'R';
            if (std::abs(c.r - backdrop.r) + std::abs(c.g - backdrop.g) + std::abs(c.b - backdrop.b) < 0.03f)
                kind = 'B';
            if (kind && (runs.empty() || runs.back() != kind)) runs += kind;
        }
        EXPECT_EQ(runs, "BRBRB") << "row " << y;
    }
}
