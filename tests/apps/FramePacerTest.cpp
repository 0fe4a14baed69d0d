#include <gtest/gtest.h>

#include "game/render/FramePacer.h"

using th::app::FramePacer;

TEST(FramePacerTest, PacesAtTheDisplaysRateElseTheGamesTarget) {
    struct Case {
        int displayHz, targetFps, rate;
    };
    for (Case c : {Case{144, 60, 144}, Case{60, 60, 60}, Case{0, 60, 60}, Case{0, 0, 0}, Case{0, -1, 0}}) {
        EXPECT_EQ(FramePacer::RateFor(c.displayHz, c.targetFps), c.rate)
            << c.displayHz << " Hz, target " << c.targetFps;
    }
}

// Each frame starts one period after the one before; a late frame starts at once and the pace
// carries on from it rather than hurrying to catch up.
TEST(FramePacerTest, EachFrameStartsOnePeriodAfterTheLastAndALateOneDoesNotBurst) {
    FramePacer pacer;
    EXPECT_DOUBLE_EQ(pacer.WaitBefore(10.0, 50), 0.0);       // the first frame: at once
    EXPECT_NEAR(pacer.WaitBefore(10.005, 50), 0.015, 1e-9);  // 5 ms of work, 15 ms to wait
    EXPECT_DOUBLE_EQ(pacer.WaitBefore(10.100, 50), 0.0);     // 80 ms late
    EXPECT_NEAR(pacer.WaitBefore(10.101, 50), 0.019, 1e-9);  // then the pace again, from the late one
    EXPECT_DOUBLE_EQ(pacer.WaitBefore(11.0, 0), 0.0);        // no rate: no waiting
}

// A swap that says it waits for the display is believed until a frame ends well within one period.
TEST(FramePacerTest, ASwapThatDoesNotWaitAfterAllIsFoundOutByAShortFrame) {
    FramePacer pacer;
    EXPECT_FALSE(pacer.SwapPaces(1.0, 60));  // not said to wait
    pacer.TrustSwap(true);
    EXPECT_TRUE(pacer.SwapPaces(2.0, 60));
    EXPECT_TRUE(pacer.SwapPaces(2.0 + 1.0 / 60, 60));  // a full period
    EXPECT_TRUE(pacer.SwapPaces(2.2, 60));             // a slow frame says nothing
    EXPECT_FALSE(pacer.SwapPaces(2.2 + 0.002, 60));    // 2 ms: the swap did not wait
    EXPECT_FALSE(pacer.SwapPaces(3.0, 60));            // and the pacer paces from now on
}
