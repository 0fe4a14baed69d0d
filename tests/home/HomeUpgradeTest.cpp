/*
 * Drives one home spot through its life: a press pays stars and starts the unlocking, Unlock()
 * finishes it, and ChangeFuniture() buys or swaps the variants standing there. The tests build the
 * scene with OneSpot(), act on the spot, then read back its saved record, the wallet, and the
 * event lists that the fixture fills (unlocks, clicks, shortOf, newSets). Swaps run over frames,
 * so results that depend on an animation are read only after Frames() has carried it far enough.
 */
#include <gtest/gtest.h>

#include "HomeFixture.h"
#include "platform/tween/Tweens.h"
#include "support/MathAsserts.h"

using namespace th;

namespace {

// OneSpot() has to run before anything else touches `spot`. Tests about variants then call
// Unlocked() to get past the star price.
class HomeUpgradeTest : public test::HomeFixture {
protected:
    // One zone with one spot of 3 stars: a default variant, one for 5 diamonds and one for 2 stars.
    void OneSpot(std::vector<Variant> variants = {}) {
        // An empty list selects the standard trio, so a spot without variants can't be asked for
        // through this helper.
        if (variants.empty()) {
            Variant standard;
            standard.defaultItem = true;
            Variant pricey{false, 5, MoneyType::Jem};
            Variant starry{false, 2, MoneyType::Star};
            variants = {standard, pricey, starry};
        }
        Transform* z1 = Zone(1);
        Zone(2);
        spot = Spot(z1, 3, variants);
        Start();
    }
    // Jumps past the payment and the flight by writing the status straight into the record.
    // Unlock() is still called so that the spot goes through its own unlocking code.
    void Unlocked() {
        spot->Saver->status = EUpdStatus::unlocked;
        spot->Unlock();
    }
    // Reads the x axis alone, so a change in y or z only would pass unnoticed.
    float ScaleOf(size_t variant) const { return spot->_configs[variant].obj->transform()->localScale().x; }

    HomeUpgrade* spot = nullptr;
};

TEST_F(HomeUpgradeTest, ANewRecordIsLockedWithNoChoiceAndShowsThePrice) {
    HomeUpgradeSaver record(4);
    EXPECT_EQ(record.Id, 4);
    EXPECT_EQ(record.CurrentFunitureId, -1);
    // The list of bought variants starts with -1, the same value that stands for "no choice". That
    // is why expected lists further down begin with -1.
    EXPECT_EQ(record.hasBuy, std::vector<int32_t>{-1});
    EXPECT_EQ(record.status, EUpdStatus::locked);
    OneSpot();
    EXPECT_EQ((std::vector<bool>{Shown(spot, 0), Shown(spot, 1), Shown(spot, 2)}),
              (std::vector<bool>{true, false, false}));
    // The text is the spot's price in stars, the 3 passed by OneSpot().
    EXPECT_EQ(spot->txtUpdBtn->text, "3");
    EXPECT_NE(spot->imgUpdBtn->sprite, finished);
}

TEST_F(HomeUpgradeTest, TheButtonDoesWhatTheSpotsStatusCallsFor) {
    struct Case {
        EUpdStatus status;
        int32_t stars;
        EUpdStatus after;
        int32_t starsAfter;
        size_t unlockEvents, trayOpens, shortOfStars;
    };
    // The price is 3 throughout, so 3 stars leave 0 and raise one unlock event, while 2 stars stay
    // untouched and raise one shortage. The 9 stars of the other rows would cover the price, which
    // shows that those statuses charge nothing.
    const Case cases[] = {
        {EUpdStatus::locked, 3, EUpdStatus::unlocking, 0, 1, 0, 0},  // exactly the price
        {EUpdStatus::locked, 2, EUpdStatus::locked, 2, 0, 0, 1},     // one star short
        {EUpdStatus::unlocking, 9, EUpdStatus::unlocking, 9, 0, 0, 0},
        {EUpdStatus::unlocked, 9, EUpdStatus::unlocked, 9, 0, 1, 0},
        {EUpdStatus::seted, 9, EUpdStatus::seted, 9, 0, 1, 0},
    };
    OneSpot();
    for (const Case& c : cases) {
        // All rows share one spot, so the status, the star count and the event lists are set
        // afresh; otherwise a row would inherit the events of the one before.
        spot->Saver->status = c.status;
        Stars(c.stars);
        unlocks.clear();
        clicks.clear();
        shortOf.clear();
        spot->UpgradeButton->Press();
        SCOPED_TRACE(static_cast<int>(c.status));
        EXPECT_EQ(spot->status(), c.after);
        EXPECT_EQ(wallet->StarCount(), c.starsAfter);
        EXPECT_EQ(unlocks.size(), c.unlockEvents);
        EXPECT_EQ(clicks.size(), c.trayOpens);
        // Builds a list of shortOfStars copies of Star: 0 gives an empty list, 1 gives {Star}.
        EXPECT_EQ(shortOf, std::vector<MoneyType>(c.shortOfStars, MoneyType::Star));
        for (HomeUpgrade* sent : unlocks)
            EXPECT_EQ(sent, spot);
        for (HomeUpgrade* sent : clicks)
            EXPECT_EQ(sent, spot);
    }
    // The flight lands: unlocked, with the finished button look.
    spot->Saver->status = EUpdStatus::unlocking;
    // Calling Unlock() directly stands for the landing, so no frames have to run here.
    spot->Unlock();
    EXPECT_EQ(spot->status(), EUpdStatus::unlocked);
    EXPECT_EQ(spot->imgUpdBtn->sprite, finished);
    EXPECT_EQ(spot->txtUpdBtn->text, "");
}

TEST_F(HomeUpgradeTest, TheFirstVariantBoughtFurnishesTheSpotLaterOnesDoNot) {
    OneSpot();
    Unlocked();
    // Variant 1 costs 5 diamonds and variant 2 costs 2 stars, so the balances end at 7 - 5 = 2 and
    // 2 - 2 = 0.
    Diamonds(7);
    Stars(2);
    spot->ChangeFuniture(1);
    EXPECT_EQ(wallet->JemCount(), 2);
    EXPECT_EQ(spot->status(), EUpdStatus::seted);
    ASSERT_EQ(newSets.size(), 1u);
    // This is the only spot of its zone, so furnishing it completes the progress.
    EXPECT_FLOAT_EQ(newSets[0].Progress, 1.0f);
    EXPECT_EQ(newSets[0].go.get(), spot->UpgradeButton->gameObject());
    // A full swap takes 24 frames, 12 to shrink and 12 to grow, so 30 let the first one end before
    // the next choice.
    Frames(30);
    spot->ChangeFuniture(2);
    EXPECT_EQ(wallet->StarCount(), 0);
    EXPECT_EQ(spot->status(), EUpdStatus::seted);
    // The second purchase is paid for and recorded, but the spot was already furnished, so no
    // further event is sent.
    EXPECT_EQ(newSets.size(), 1u);
    EXPECT_EQ(spot->Saver->hasBuy, (std::vector<int32_t>{-1, 1, 2}));
    Frames(30);
    EXPECT_EQ(spot->Saver->CurrentFunitureId, 2);
}

TEST_F(HomeUpgradeTest, OwnedVariantsSwapFreeAndUnpayableOnesAreRefused) {
    OneSpot();
    Unlocked();
    // Ownership is written into the record directly, so no purchase has to be made first.
    spot->Saver->hasBuy = {-1, 1};
    spot->Saver->status = EUpdStatus::seted;
    // One diamond less than variant 1 costs: if the owned variant were charged for, the choice
    // could not go through.
    Diamonds(4);
    spot->ChangeFuniture(1);  // owned: free
    Frames(30);
    EXPECT_EQ(spot->Saver->CurrentFunitureId, 1);
    EXPECT_EQ(wallet->JemCount(), 4);
    spot->ChangeFuniture(1);  // already standing there: nothing
    // Choosing the standing variant must start no swap; a running tween on it would give one away.
    EXPECT_FALSE(Tweens::IsTweening(spot->_configs[1].obj->transform()));
    spot->ChangeFuniture(2);  // 2 stars, none held: refused, told as diamonds
    EXPECT_EQ(shortOf, std::vector<MoneyType>{MoneyType::Jem});
    Frames(30);
    EXPECT_EQ(spot->Saver->CurrentFunitureId, 1);
    // A refused choice leaves the record as it was, both the standing variant and the list of
    // owned ones.
    EXPECT_EQ(spot->Saver->hasBuy, (std::vector<int32_t>{-1, 1}));
    EXPECT_TRUE(Shown(spot, 1));
    EXPECT_FALSE(Shown(spot, 2));
}

TEST_F(HomeUpgradeTest, ASwapShrinksTheOutgoingVariantThenGrowsTheNewOne) {
    OneSpot();
    Unlocked();
    Diamonds(5);
    spot->ChangeFuniture(1);
    // Six frames are half of the shrink, so the old variant still shows and the new one is hidden.
    Frames(6);
    EXPECT_TRUE(Shown(spot, 0));  // the default shrinks first
    EXPECT_FALSE(Shown(spot, 1));
    Frames(6);
    EXPECT_FALSE(Shown(spot, 0));
    EXPECT_TRUE(Shown(spot, 1));
    // At frame 12 the two trade places: the new variant is shown at scale 0 in the same frame in
    // which the old one is hidden. The growth then ends at frame 24.
    EXPECT_EQ(ScaleOf(1), 0.0f);
    Frames(12);
    EXPECT_EQ(ScaleOf(1), 1.0f);
    EXPECT_EQ(spot->Saver->CurrentFunitureId, 1);
}

TEST_F(HomeUpgradeTest, WithoutADefaultVariantTheFirstChoiceGrowsInAtOnce) {
    // Neither variant is marked as default, so the spot is bare until the first choice. The test
    // grants no money before choosing one.
    OneSpot({Variant{}, Variant{}});
    Unlocked();
    EXPECT_FALSE(Shown(spot, 0));
    spot->ChangeFuniture(0);
    // With nothing to shrink, the variant is shown within the call itself and is full size after
    // 12 frames instead of 24.
    EXPECT_TRUE(Shown(spot, 0));
    EXPECT_EQ(ScaleOf(0), 0.0f);
    Frames(12);
    EXPECT_EQ(ScaleOf(0), 1.0f);
    EXPECT_EQ(spot->status(), EUpdStatus::seted);
}

TEST_F(HomeUpgradeTest, EachSwapPlaysTheEffectThatFitsTheSpot) {
    struct Case {
        bool withDefault, big;
        const char* effect;  // the log line of the effect played
        bool atOutgoing;     // played where the outgoing piece stands, else at the spot
    };
    const Case cases[] = {
        {false, false, "updfuniture", false},  // nothing to swap out
        {true, false, "changefuniture", true},
        {true, true, "updfuniture", false},
    };
    for (const Case& c : cases) {
        // Each row needs a fresh home, but gtest makes one fixture object per test. The teardown
        // and setup are therefore run by hand, and zoneRoot and table, which would keep the last
        // row's contents, are cleared here.
        TearDown();
        SetUp();
        zoneRoot = nullptr;
        table.clear();
        Variant first;
        first.defaultItem = c.withDefault;
        OneSpot({first, Variant{}});
        spot->isBig = c.big;
        // Moves the outgoing piece off the spot's origin. Without this offset both candidate
        // places would coincide and the position check could not tell them apart.
        spot->_configs[0].obj->transform()->SetLocalPosition({0.5f, 0, 0.25f});
        Unlocked();
        // Drops what the setup and the unlocking logged, so that only the lines of the swap are
        // compared.
        logs.Clear();
        spot->ChangeFuniture(1);
        SCOPED_TRACE(c.effect);
        // The effect is what plays; the spot's change is also saved at once.
        std::vector<std::string> played;
        // rfind with position 0 is a starts-with test, so only lines that begin with the save
        // message are left out.
        for (const std::string& line : logs.messages())
            if (line.rfind("数据已保存到 ", 0) != 0) played.push_back(line);
        EXPECT_EQ(played, std::vector<std::string>{c.effect});
        Transform* effectAt = std::string(c.effect) == "updfuniture"
                                ? home->Effect->UpdateFUniture->transform()
                                : home->Effect->ChangeFuniture->transform();
        Vector3 where =
            c.atOutgoing ? spot->_configs[0].obj->transform()->position() : spot->transform()->position();
        test::ExpectNear(effectAt->position(), where);
        if (!c.atOutgoing) test::ExpectNear(effectAt->localScale(), {1.5f, 1.5f, 1.5f});
    }
}

// The second choice comes 3 frames into the first shrink. Both variants are owned beforehand, so
// prices play no part, and 40 frames outlast a whole swap. Variant 1 must not be left standing
// beside variant 2.
TEST_F(HomeUpgradeTest, QuickSuccessiveChoicesLeaveOnlyTheLastStanding) {
    OneSpot();
    Unlocked();
    spot->Saver->hasBuy = {-1, 1, 2};
    spot->ChangeFuniture(1);
    Frames(3);
    spot->ChangeFuniture(2);
    Frames(40);
    EXPECT_EQ((std::vector<bool>{Shown(spot, 0), Shown(spot, 1), Shown(spot, 2)}),
              (std::vector<bool>{false, false, true}));
    EXPECT_EQ(spot->Saver->CurrentFunitureId, 2);
}

}  // namespace
