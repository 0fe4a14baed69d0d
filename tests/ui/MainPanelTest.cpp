#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFixture.h"
#include "platform/log/LogCapture.h"
#include "ui/CurrencyDisplay.h"
#include "ui/MainPanel.h"
#include "ui/UIName.h"

namespace th::test {
namespace {

// The shipped main panel, opened by the panel manager as at start (60 frames a second: a 0.02 s
// letter wait takes two frames).
class MainPanelTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        manager = MakeManager();
        Frames(3);
        panel = MainPanel::Instance.get();
        ASSERT_NE(panel, nullptr);
    }
    std::string Label() const { return panel->TalkText->text; }
    bool Bubble() const { return panel->TalkNode->activeSelf(); }

    UIManager* manager = nullptr;
    MainPanel* panel = nullptr;
};

TEST_F(MainPanelTest, TalkTypesLetterByLetterHoldsTwoSecondsAndHides) {
    panel->Talk("ab");
    EXPECT_TRUE(Bubble());
    EXPECT_EQ(Label(), "a");  // the first letter at once
    Frames(1);
    EXPECT_EQ(Label(), "a");
    Frames(1);  // 0.02 s later
    EXPECT_EQ(Label(), "ab");
    Frames(119);
    EXPECT_TRUE(Bubble());
    Frames(3);  // two seconds after the text was complete
    EXPECT_FALSE(Bubble());
    EXPECT_EQ(panel->_talkCorutine, 0);
}

TEST_F(MainPanelTest, ASecondTalkStartsOverAndAnEmptyOneHoldsTheEmptyBubble) {
    panel->Talk("hello");
    Frames(4);
    EXPECT_EQ(Label(), "hel");
    panel->Talk("你好");
    EXPECT_EQ(Label(), "你");  // from an empty label, one character (not one byte) at a time
    Frames(2);
    EXPECT_EQ(Label(), "你好");

    panel->Talk("");
    EXPECT_EQ(Label(), "");
    Frames(118);
    EXPECT_TRUE(Bubble());
    Frames(3);
    EXPECT_FALSE(Bubble());
}

TEST_F(MainPanelTest, ATextLongerThanAThousandLettersIsCutAndClosesWithoutTheHold) {
    panel->Talk(std::string(1005, 'x'));
    for (int i = 0; i < 2100 && Bubble(); ++i)
        Frames(1);
    EXPECT_FALSE(Bubble());
    EXPECT_EQ(Label().size(), 1000u);
}

TEST_F(MainPanelTest, CountersFollowTheWalletAndLetGoWhenDestroyed) {
    DataManager& wallet = *game->DataManager;
    auto label = [&](const char* pill) {
        return panel->transform()->Find(pill)->Find("Count")->gameObject()->GetComponent<Text>()->text;
    };
    wallet.SetStarCount(7);
    wallet.SetJemCount(120);
    wallet.SetTicksCount(2);
    EXPECT_EQ(label("StarPill"), "7");
    EXPECT_EQ(label("JemPill"), "120");
    EXPECT_EQ(label("TicksPill"), "2");
    // The anchors the ending flies to are the counters' icons.
    EXPECT_EQ(panel->Star->gameObject()->name(), "Star");
    EXPECT_EQ(panel->Jem->gameObject()->name(), "Jem");

    Object::Destroy(panel->gameObject());
    Frames(1);
    wallet.SetStarCount(8);  // no listener of a destroyed counter is left to call
    EXPECT_EQ(wallet.StarCount(), 8);
}

TEST_F(MainPanelTest, WithoutAWalletTheStarAndTicketCountersSaySo) {
    LogCapture log;
    game->DataManager = nullptr;
    GameObject* go = GameObject::Create("Counters");
    for (int i = 0; i < 3; ++i) {
        GameObject* holder = GameObject::Create("C" + std::to_string(i), go->transform());
        Text* text = holder->AddComponent<Text>();
        text->text = "-";
        CurrencyDisplay* display = i == 0 ? static_cast<CurrencyDisplay*>(holder->AddComponent<JemDisplay>())
                                   : i == 1
                                       ? static_cast<CurrencyDisplay*>(holder->AddComponent<StarDisplay>())
                                       : static_cast<CurrencyDisplay*>(holder->AddComponent<TicksDisplay>());
        display->Text = text;
    }
    Frames(1);
    EXPECT_EQ(log.Count("没有加载Datamanager"), 2u);
    for (Transform* child : go->transform()->children())
        EXPECT_EQ(child->gameObject()->GetComponent<Text>()->text, "-");
}

}  // namespace
}  // namespace th::test
