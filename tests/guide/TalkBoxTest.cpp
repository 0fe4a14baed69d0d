/*
 * Opens the talk box through the UI manager and follows it by frames: the typing of a line, the
 * character's slide, the closing tap and the choice of font size. Expected times come from the 60
 * frames a second that the tests step through, so the frame counts depend on the letter time and
 * the longest line allowed.
 */
#include <gtest/gtest.h>

#include "guide/GuideWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/SteerUI.h"

namespace th::test {
namespace {

class TalkBox : public GuideWorld {
protected:
    // Showing a panel is asynchronous, so this polls for up to five frames and gives null if the
    // box never appears. The box may come back before its Show has run, so callers step further
    // frames before they read its text.
    SteerUI* Open(const std::string& text) {
        manager = MakeManager();
        Frames(2);
        manager->ShowPanel("SteerUI", text, nullptr).Forget();
        // Loaded now; its Show comes one frame later.
        for (int i = 0; i < 5 && !Panel(); ++i)
            Frames(1);
        return Panel();
    }
    // Looks the box up anew on each call, so it turns null once the box is closed. Needs Open
    // first, which sets the manager.
    SteerUI* Panel() const { return dynamic_cast<SteerUI*>(manager->GetPanel("SteerUI")); }
    UIManager* manager = nullptr;
};

TEST_F(TalkBox, TypesTheLineLetterByLetterAndStaysOpenUntilTapped) {
    SteerUI* box = Open("Hello");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->notice, nullptr);
    Frames(1);
    ASSERT_EQ(box->notice->text.size(), 1u) << "the first letter at once";
    // Four more letters, 0.02 s of game time apart (each wait ends in a later frame).
    double typed = 0.0;
    while (box->notice->text != "Hello" && typed < 1.0) {
        Frames(1);
        typed += 1.0 / 60.0;
    }
    EXPECT_EQ(box->notice->text, "Hello");
    EXPECT_GE(typed, 4 * SteerUI::kLetterTime);
    // A wait of 0.02 s is 1.2 frames, so it ends in the second frame at the latest: four waits
    // take at most 8 frames, or 0.133 s.
    EXPECT_LE(typed, 4 * 2 / 60.0 + 1e-6);
    Frames(120);
    EXPECT_EQ(box->_idTyperCor, 0) << "the typewriter ended";
    ASSERT_EQ(Panel(), box) << "open until the player taps it";
    box->remindsList[1]->GetComponent<Button>()->Press();
    Frames(1);
    EXPECT_EQ(Panel(), nullptr) << "closed without a fade";
}

TEST_F(TalkBox, TheCharacterSlidesInAndALongLineStopsAtAThousandLetters) {
    SteerUI* box = Open(std::string(1200, 'a'));
    ASSERT_NE(box, nullptr);
    const Vector3 rest = box->leftStart->transform()->position();
    const Vector3 shown = box->leftEnd->transform()->position();
    Frames(40);  // past the half-second slide
    EXPECT_NEAR(box->Guider->transform()->position().x, shown.x, 1e-3f);
    // If both ends of the slide were the same place, the position checks would prove nothing.
    EXPECT_GT(std::abs(shown.x - rest.x), 1e-3f);
    // A thousand letters at no more than two frames each need about 2000 frames, so the typing has
    // reached its limit by now.
    Frames(2100);
    EXPECT_EQ(box->notice->text.size(), static_cast<size_t>(SteerUI::kMaxLetters));
    EXPECT_EQ(box->_idTyperCor, 0);
    box->Hide().Forget();
    // No frame runs after Hide, so the character has to be put back within the call itself.
    EXPECT_NEAR(box->Guider->transform()->position().x, rest.x, 1e-3f) << "back at rest when hidden";
}

TEST_F(TalkBox, ALongLineIsSetSmallerSoThatEveryLineShowsInTheBox) {
    const std::string line =
        "This is Mia's new bedroom, and it needs you! First clear the clutter: tap the bin over the laundry "
        "and over the old box. Then choose a bed for her and tap Next.";
    SteerUI* box = Open(line);
    ASSERT_NE(box, nullptr);
    Frames(400);
    ASSERT_EQ(box->notice->text, line);
    const float width = box->notice->rectTransform()->rect().width;
    // Compares the lines shown with the lines the whole text needs at this width.
    EXPECT_EQ(box->notice->visibleLines().size(), box->notice->WrapLines(width).size()) << "no line cut off";
    EXPECT_GE(box->notice->fontSize, SteerUI::kSmallestFontSize);
    const int small = box->notice->fontSize;
    // A short line goes back to the template's size.
    manager->ShowPanel("SteerUI", std::string("Hello"), nullptr).Forget();
    Frames(2);
    EXPECT_GT(box->notice->fontSize, small);
}

}  // namespace
}  // namespace th::test
