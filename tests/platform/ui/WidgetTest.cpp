/*
 * Drives the stock widgets through the headless engine and checks what a player or a listener
 * would notice: sizes, alpha, wrapped lines, field text and the events fired. Each test builds its
 * own canvas with the fixture's helpers, and those that need touch or keys add an event system and
 * run frames so the input gets handled. Listeners push into local vectors, so both the order and
 * the number of calls are compared. Expected numbers follow from simple sums on the sizes set in
 * the test.
 */
#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/core/Instantiate.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Toggle.h"

using namespace th;

namespace {

class WidgetTest : public test::UiFixture {};

// The sprite covers the whole texture with its pivot in the middle. Only the size and the pixels
// per unit matter to these tests, so no pixels are filled in.
std::shared_ptr<Sprite> MakeSprite(int w, int h, float ppu = 100.0f) {
    auto texture = std::make_shared<Texture2D>(w, h);
    return Sprite::Create(texture, Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), {0.5f, 0.5f},
                          ppu);
}

// Every character 7 units wide, lines 10 apart: stands in for a font the renderer would load.
class FixedMetrics : public TextMetrics {
public:
    // Font and size are ignored, so a width that still followed fontSize would show that the
    // estimate had been used instead.
    float Advance(std::string_view, int, char32_t) const override { return 7.0f; }
    float LineHeight(std::string_view, int) const override { return 10.0f; }
};

}  // namespace

TEST_F(WidgetTest, ImageFillClampsAndNativeSizeFollowsTheSprite) {
    Canvas* canvas = MakeOverlayCanvas();
    Image* bar = MakeImage("Progress", canvas->transform());
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    // Values outside 0..1 are held at the nearer end: 1.5 reads back as 1 and -0.2 as 0.
    for (auto [in, out] : {std::pair{0.25f, 0.25f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {1.0f, 1.0f}}) {
        bar->SetFillAmount(in);
        EXPECT_FLOAT_EQ(bar->fillAmount(), out) << in;
    }

    bar->sprite = MakeSprite(64, 32);
    // The anchors are stretched across the parent's width first, so that SetNativeSize has
    // something to undo: with stretched anchors the width would depend on the canvas. It has to
    // bring anchorMax back to anchorMin for the rectangle to be exactly 64 x 32.
    bar->rectTransform()->SetAnchors({0, 0}, {1, 0});
    bar->SetNativeSize();
    EXPECT_EQ(bar->rectTransform()->rect().size(), Vector2(64, 32));
    EXPECT_EQ(bar->rectTransform()->anchorMax(), Vector2(0, 0));
    EXPECT_FLOAT_EQ(bar->preferredWidth(), 64.0f);
    // Sprites drawn at 200 pixels per unit are half as big in the canvas.
    bar->sprite = MakeSprite(64, 32, 200.0f);
    // At 200 pixels per unit against the 100 used before, 64 x 32 becomes 64 * 100 / 200 = 32 by
    // 16.
    bar->SetNativeSize();
    EXPECT_EQ(bar->rectTransform()->rect().size(), Vector2(32, 16));

    // Preserving the aspect fits the 2:1 picture inside a square, centred on the pivot.
    bar->rectTransform()->SetSizeDelta({100, 100});
    bar->preserveAspect = true;
    // Width is the limit here: 100 wide at 2:1 gives 50 high. The rectangle is measured from the
    // central pivot, hence the corner at (-50, -25).
    Rect drawn = bar->drawingRect();
    EXPECT_EQ(drawn.size(), Vector2(100, 50));
    EXPECT_EQ(drawn.position(), Vector2(-50, -25));
}

TEST_F(WidgetTest, NestedGroupsMultiplyAlpha) {
    Canvas* canvas = MakeOverlayCanvas();
    RectTransform* panel = MakeRect("Panel", canvas->transform());
    auto* outer = panel->gameObject()->AddComponent<CanvasGroup>();
    RectTransform* tray = MakeRect("Tray", panel);
    auto* inner = tray->gameObject()->AddComponent<CanvasGroup>();
    Image* card = MakeImage("Card", tray);
    card->color = Color(1, 1, 1, 0.8f);

    outer->SetAlpha(0.5f);
    inner->SetAlpha(0.5f);
    // Both groups count, 0.5 * 0.5 = 0.25, and the card's own 0.8 then brings the drawn alpha to
    // 0.2.
    EXPECT_FLOAT_EQ(card->groupAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(card->effectiveColor().a, 0.2f);
    // Cuts the chain at the inner group, leaving only its own 0.5.
    inner->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(card->groupAlpha(), 0.5f);
    inner->ignoreParentGroups = false;
    // A disabled group drops out of the product, so the outer 0.5 is all that remains.
    inner->SetEnabled(false);
    EXPECT_FLOAT_EQ(card->groupAlpha(), 0.5f);

    // The panel fade steps alpha by the frame time; it stays within 0..1.
    outer->SetAlpha(outer->alpha() - 2.0f);
    EXPECT_FLOAT_EQ(outer->alpha(), 0.0f);
    outer->SetAlpha(1.7f);
    EXPECT_FLOAT_EQ(outer->alpha(), 1.0f);
}

TEST_F(WidgetTest, TextWrapsTruncatesAndReportsPreferredSizes) {
    Canvas* canvas = MakeOverlayCanvas();
    auto* label = MakeRect("Label", canvas->transform(), {}, {60, 100})->gameObject()->AddComponent<Text>();
    label->fontSize = 20;
    label->text = "hello world";
    // The estimate: half the font size per character, lines 1.2 font sizes apart.
    EXPECT_FLOAT_EQ(label->preferredWidth(), 110.0f);
    // At 10 units a character, six fit in 60. The break falls at the space, which belongs to
    // neither line.
    EXPECT_EQ(label->WrapLines(60), (std::vector<std::string>{"hello", "world"}));
    // Two wrapped lines of 24 each; the height depends on the rectangle's current width of 60.
    EXPECT_FLOAT_EQ(label->preferredHeight(), 48.0f);
    label->text = "abcdefghijkl go";  // a word wider than the line breaks between characters
    EXPECT_EQ(label->WrapLines(60), (std::vector<std::string>{"abcdef", "ghijkl", "go"}));
    // A height of 50 holds two lines (48) but not three (72), so the last one is cut.
    label->rectTransform()->SetSizeDelta({60, 50});
    EXPECT_EQ(label->visibleLines(), (std::vector<std::string>{"abcdef", "ghijkl"}));
    label->verticalOverflow = Text::VerticalWrapMode::Overflow;
    EXPECT_EQ(label->visibleLines().size(), 3u);
    // Without wrapping the width no longer matters, and the text is one line again.
    label->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    EXPECT_EQ(label->visibleLines(), (std::vector<std::string>{"abcdefghijkl go"}));
    label->text = "Back to\nhome";
    // The longest line decides: "Back to" has seven characters, so 70.
    EXPECT_FLOAT_EQ(label->preferredWidth(), 70.0f);
    label->lineSpacing = 1.5f;
    // The spacing factor applies between lines and not to the first: 24, then 24 * 1.5 = 36.
    EXPECT_FLOAT_EQ(label->preferredHeight(), 24.0f + 36.0f);

    // The renderer's font metrics take over through the hook.
    TextMetrics::SetCurrent(std::make_shared<FixedMetrics>());
    // Seven characters at 7 units make 49; the height is 10 for the first line and 10 * 1.5 for
    // the second.
    EXPECT_FLOAT_EQ(label->preferredWidth(), 49.0f);
    EXPECT_FLOAT_EQ(label->preferredHeight(), 25.0f);
    // The hook is shared by all texts, so it must be cleared or later tests would measure with the
    // fixed widths. The next check shows that null brings the estimate back.
    TextMetrics::SetCurrent(nullptr);
    EXPECT_FLOAT_EQ(label->preferredWidth(), 70.0f);
}

TEST_F(WidgetTest, InputFieldFiltersLimitsAndEndsEdits) {
    MakeEventSystem();
    Canvas* canvas = MakeOverlayCanvas();
    Image* box = MakeImage("Level", canvas->transform(), {}, {200, 60});
    auto* field = box->gameObject()->AddComponent<InputField>();
    auto* label = MakeRect("Text", box->transform())->gameObject()->AddComponent<Text>();
    Image* hint = MakeImage("Placeholder", box->transform());
    field->textComponent = label;
    field->placeholder = hint;
    field->contentType = InputField::ContentType::IntegerNumber;
    field->characterLimit = 4;
    std::vector<std::string> changes, submits, ends;
    field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    field->onSubmit.AddListener([&](const std::string& s) { submits.push_back(s); });
    field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });

    field->SetText("-1a2-34");
    EXPECT_EQ(field->text(), "-123");  // letters and a second '-' dropped, cut at 4
    EXPECT_EQ(label->text, "-123");
    // The placeholder shows only while the text is empty, so it goes with the first text and
    // returns once the field is cleared.
    EXPECT_FALSE(hint->enabled());
    field->SetText("");
    EXPECT_TRUE(hint->enabled());

    EXPECT_FALSE(InputField::SendTextInput("5"));  // nothing focused yet
    // Lands on the centred box. Focus comes from the touch, which is why the test needs an event
    // system.
    Tap({270, 480});
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(InputField::focused(), field);
    EXPECT_TRUE(InputField::SendTextInput("12"));
    // Typed text passes the same filter as SetText: the x is dropped and the 3 is appended.
    EXPECT_TRUE(InputField::SendTextInput("x3"));
    EXPECT_EQ(field->text(), "123");
    // The key is held while one frame runs, as the field handles it during the frame and not at
    // the call.
    InputInjector::Key(KeyCode::Backspace, true);
    Frames(1);
    InputInjector::Key(KeyCode::Backspace, false);
    EXPECT_EQ(field->text(), "12");
    InputInjector::Key(KeyCode::Return, true);
    Frames(1);
    InputInjector::Key(KeyCode::Return, false);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(submits, (std::vector<std::string>{"12"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"12"}));
    // SetText notifies as typing does, and each accepted edit is reported once. Return submits and
    // ends the edit without changing the text, so it adds no entry.
    EXPECT_EQ(changes, (std::vector<std::string>{"-123", "", "12", "123", "12"}));

    // A press elsewhere ends an edit too.
    Tap({270, 480});
    ASSERT_TRUE(field->isFocused());
    Tap({20, 20});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends.size(), 2u);
}

// Submitting often closes the dialog at once: the field is destroyed inside its own submit dispatch.
TEST_F(WidgetTest, SubmitListenerMayDestroyTheField) {
    MakeEventSystem();
    Canvas* canvas = MakeOverlayCanvas();
    Image* box = MakeImage("Name", canvas->transform(), {}, {200, 60});
    auto* field = box->gameObject()->AddComponent<InputField>();
    std::vector<std::string> submits, ends;
    field->onSubmit.AddListener([&](const std::string& s) {
        submits.push_back(s);
        // From here on box and field point to destroyed objects. The rest of the test may look
        // only at the vectors and the static focus.
        Object::DestroyImmediate(box->gameObject());
    });
    // Must stay silent: the dispatch stops once its field is gone, so no "late Ann" appears in
    // submits.
    field->onSubmit.AddListener([&](const std::string& s) { submits.push_back("late " + s); });
    field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
    Tap({270, 480});
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(InputField::SendTextInput("Ann"));
    InputInjector::Key(KeyCode::Return, true);
    Frames(1);
    InputInjector::Key(KeyCode::Return, false);
    EXPECT_EQ(submits, (std::vector<std::string>{"Ann"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"Ann"}));  // once, as the field went away
    EXPECT_EQ(InputField::focused(), nullptr);
    // One more frame, to show that nothing still reaches for the destroyed field.
    Frames(1);
}

TEST_F(WidgetTest, ToggleFlipsOnClick) {
    MakeEventSystem();
    Canvas* canvas = MakeOverlayCanvas();
    Image* box = MakeImage("Sound", canvas->transform());
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    Image* check = MakeImage("Check", box->transform(), {}, {40, 40});
    toggle->graphic = check;
    toggle->colors.fadeDuration = 0.0f;
    std::vector<bool> values;
    toggle->onValueChanged.AddListener([&](bool on) { values.push_back(on); });

    // A new toggle starts on, so the first tap turns it off and hides the check mark through its
    // alpha.
    Tap({270, 480});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FLOAT_EQ(check->effectiveColor().a, 0.0f);
    Tap({270, 480});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FLOAT_EQ(check->effectiveColor().a, 1.0f);
    // Changes the state without calling listeners, so values keeps just the two entries from the
    // taps.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(values, (std::vector<bool>{false, true}));
}

TEST_F(WidgetTest, ScaleTransitionShrinksWhilePressed) {
    MakeEventSystem();
    Canvas* canvas = MakeOverlayCanvas();
    Button* button = MakeButton("Card", canvas->transform());
    button->transition = Selectable::Transition::Scale;
    button->colors.fadeDuration = 0.1f;  // six frames
    InputInjector::TouchDown(0, {270, 480});
    Frames(1);
    // After one frame of six the scale is on its way, strictly between 1 and the pressed size of
    // 0.9.
    float early = button->transform()->localScale().x;
    EXPECT_LT(early, 1.0f);
    EXPECT_GT(early, 0.9f);
    // Seven frames in all, one more than the fade needs, so the end value is reached exactly.
    Frames(6);
    EXPECT_FLOAT_EQ(button->transform()->localScale().x, 0.9f);
    InputInjector::TouchUp(0, {270, 480});
    Frames(8);
    EXPECT_FLOAT_EQ(button->transform()->localScale().x, 1.0f);
}

// Listeners added at run time stay with their widget; a copy only brings the persistent ones.
TEST_F(WidgetTest, CopiedButtonsKeepOnlyPersistentListeners) {
    Canvas* canvas = MakeOverlayCanvas();
    Button* original = MakeButton("Close", canvas->transform());
    std::vector<std::string> calls;
    original->onClick.AddPersistentListener([&] { calls.push_back("persistent"); });
    original->onClick.AddListener([&] { calls.push_back("runtime"); });
    // Both buttons' persistent listeners push into the same vector, so it is cleared before the
    // original is pressed.
    auto* copy = Instantiate(original->gameObject(), canvas->transform(), false)->GetComponent<Button>();
    copy->Press();
    EXPECT_EQ(calls, (std::vector<std::string>{"persistent"}));
    calls.clear();
    // Despite its name it removes the run-time listeners only; the persistent one still answers.
    original->onClick.RemoveAllListeners();
    original->Press();
    EXPECT_EQ(calls, (std::vector<std::string>{"persistent"}));
    // The copy must tint its own image; a reference carried over unchanged would point at the
    // original's.
    EXPECT_EQ(copy->targetGraphic.get(), copy->GetComponent<Image>());
}
