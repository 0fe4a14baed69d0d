/*
 * Checks that vibrations are counted, stamped with engine time and passed to an installed
 * callback, and that an engine reset or an explicit clear empties the record.
 */
#include <gtest/gtest.h>

#include "platform/audio/Handheld.h"
#include "support/EngineFixture.h"

namespace th {
namespace {

class HandheldTest : public test::EngineFixture {
protected:
    void TearDown() override {
        // The test's callback refers to a local variable of the test body, so leaving it installed
        // would let a later Vibrate reach a variable that is gone.
        Handheld::SetVibrator(nullptr);
        EngineFixture::TearDown();
    }
};

TEST_F(HandheldTest, VibrationsAreCountedWithTheirTimes) {
    int device = 0;
    Handheld::SetVibrator([&] { ++device; });
    EXPECT_EQ(Handheld::vibrationCount(), 0);
    Handheld::Vibrate();
    Frames(30);
    Handheld::Vibrate();
    EXPECT_EQ(Handheld::vibrationCount(), 2);
    ASSERT_EQ(Handheld::vibrationTimes().size(), 2u);
    EXPECT_DOUBLE_EQ(Handheld::vibrationTimes()[0], 0.0);
    // 30 frames at 60 a second put the second call at 0.5 s.
    EXPECT_NEAR(Handheld::vibrationTimes()[1], 0.5, 1e-12);
    EXPECT_EQ(device, 2);

    Engine::Reset();
    EXPECT_EQ(Handheld::vibrationCount(), 0);
    Handheld::Vibrate();
    Handheld::ClearVibrations();
    EXPECT_TRUE(Handheld::vibrationTimes().empty());
}

}  // namespace
}  // namespace th
