/*
 * Opens the pause box through the panel manager and checks its return button, its opening
 * animation and its three setting switches. The settings live in the DataManager and are read back
 * from the save file too, so a tap is checked in the value, in the icons and on disk. Game data
 * that the box should reflect is set before it opens, and the box is closed before it is opened
 * again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UIFixture.h"
#include "platform/storage/File.h"
#include "ui/PauseUI.h"
#include "ui/UIName.h"

namespace th::test {
namespace {

class PauseBox : public UIFixture {
protected:
    // The manager is made on the first call and kept, so a test can set game data before it and
    // open the box several times. Gives null if the box is not shown within five frames.
    PauseUI* Open() {
        if (!manager) {
            manager = MakeManager();
            Frames(1);
        }
        manager->ShowPanel(UIName::PauseUI, {}, nullptr).Forget();
        for (int i = 0; i < 5 && !Box(); ++i)
            Frames(1);
        return Box();
    }
    PauseUI* Box() const {
        auto* box = dynamic_cast<PauseUI*>(manager->GetPanel(UIName::PauseUI));
        return box && box->isShow ? box : nullptr;
    }
    static bool Shows(const Ptr<Transform>& icon) { return icon && icon->gameObject()->activeSelf(); }
    // A missing file reads as empty text, so a search for a key then simply finds nothing.
    std::string SavedText() const { return File::ReadAllText(DataManager::SavePath()).value_or(""); }

    UIManager* manager = nullptr;
};

TEST_F(PauseBox, TheWayBackIsShutOnlyDuringTheFirstPlayOfTheFirstRoom) {
    struct Case {
        int32_t level;
        std::vector<int32_t> finished;
        bool canLeave;
    };
    // Only level 1 with nothing finished shuts the button; level 1 once finished and level 2 with
    // an empty list leave it open.
    for (const Case& c : {Case{1, {}, false}, Case{1, {1}, true}, Case{2, {1}, true}, Case{2, {}, true}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", finished " << c.finished.size());
        game->DataManager->SetCurrentLevelId(c.level);
        game->DataManager->FinishLevels() = c.finished;
        PauseUI* box = Open();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->ReturnButton->interactable, c.canLeave);
        box->ClousePanelCliclk();
        Frames(2);
        EXPECT_EQ(manager->GetPanel(UIName::PauseUI), nullptr) << "closed and gone";
    }
}

TEST_F(PauseBox, OpensByFadingTheDimmerToItsAlphaAndGrowingTheBox) {
    PauseUI* box = Open();
    ASSERT_NE(box, nullptr);
    EXPECT_LT(box->Panel->color.a, 0.1f) << "the dimmer starts clear, whatever the template says";
    EXPECT_LT(box->BackGround->localScale().x, 0.1f);
    Frames(13);  // 0.2 s and one frame
    EXPECT_FLOAT_EQ(box->Panel->color.a, box->totalTranspent);
    EXPECT_FLOAT_EQ(box->BackGround->localScale().x, 1.0f);
    // Built without a template, so this is the class's own value; the check on the dimmer above
    // uses whatever the opened box holds.
    EXPECT_FLOAT_EQ(PauseUI().totalTranspent, 0.85f) << "the default alpha";
}

TEST_F(PauseBox, EachSwitchFlipsItsSettingAndIconsAndSavesEveryTime) {
    PauseUI* box = Open();
    ASSERT_NE(box, nullptr);
    struct Switch {
        void (PauseUI::*click)();
        bool (DataManager::*value)() const;
        Ptr<Transform> PauseUI::*on;
        Ptr<Transform> PauseUI::*off;
        const char* key;
        size_t clicks;  // the click after sound goes off is silent
    };
    for (const Switch& s :
         {Switch{&PauseUI::SoundClick, &DataManager::Sound, &PauseUI::Sound, &PauseUI::SoundOff,
                 "\"Sound\":", 1},
          Switch{&PauseUI::MusicClick, &DataManager::BGM, &PauseUI::BGM, &PauseUI::BGMOff, "\"BGM\":", 2},
          Switch{&PauseUI::VibratesClick, &DataManager::VIBRATES, &PauseUI::Vibrates, &PauseUI::VibratesOff,
                 "\"VIBRATES\":", 2}}) {
        SCOPED_TRACE(s.key);
        const bool start = (game->DataManager.get()->*s.value)();
        EXPECT_EQ(Shows(box->*s.on), start);
        EXPECT_EQ(Shows(box->*s.off), !start);
        const size_t clicks = Clicks();
        (box->*s.click)();
        Frames(1);
        EXPECT_EQ((game->DataManager.get()->*s.value)(), !start);
        EXPECT_EQ(Shows(box->*s.on), !start);
        EXPECT_EQ(Shows(box->*s.off), start);
        // The value has to follow the key without a space: with start true, the Sound row looks
        // for "Sound":false.
        EXPECT_NE(SavedText().find(std::string(s.key) + (start ? "false" : "true")), std::string::npos);
        (box->*s.click)();
        // No frame has run since the second tap, so value, icons and file all have to be up to
        // date when the click call returns.
        EXPECT_EQ((game->DataManager.get()->*s.value)(), start);
        EXPECT_EQ(Shows(box->*s.on), start);
        EXPECT_EQ(Shows(box->*s.off), !start);
        EXPECT_NE(SavedText().find(std::string(s.key) + (start ? "true" : "false")), std::string::npos);
        Frames(1);
        EXPECT_EQ(Clicks(), clicks + s.clicks) << "a click sound a tap";
    }
    // The switches open as the settings stand.
    game->DataManager->SetBGM(false);
    // The music was switched off past the box, so the new box can show it only by reading the
    // settings as it opens.
    box->ClousePanelCliclk();
    Frames(2);
    box = Open();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(Shows(box->BGM));
    EXPECT_TRUE(Shows(box->BGMOff));
    EXPECT_TRUE(Shows(box->Sound));
}

}  // namespace
}  // namespace th::test
